#!/usr/bin/python3
"""The Windows build under Wine: its zip unpacked into a folder of its own,
zorvanta.exe started there by Wine in a private Xvfb, and the scenarios a
player meets first, as on Linux: keys typed through the X server reach the
program as Windows keyboard messages, its seed is the second its calendar
clock is set to (libfaketime preloaded into Wine, whose clock reads the
machine's) and its stimuli come from the Windows C runtime's rand.

Usage: wine_test.py ZIP LINUX_BINARY WINEPREFIX --set-up
       wine_test.py ZIP LINUX_BINARY WINEPREFIX [Scenario ...]
       wine_test.py ZIP LINUX_BINARY WINEPREFIX --clean-up
The set-up leaves an X server and Wine's server running, warm, for the
scenarios; the clean-up stops them.
"""
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
from xml.etree import ElementTree

from PIL import Image
from Xlib import X

# The X11 driver's binding, by its module's name only: unittest would run
# every test class it finds here.
import acceptance_test as linux
import face
import processes
import scenarios
import wine
from game_model import SLOWDOWN, wait_until
from papers import ICONS, ZipPapers
from screen import scaled_picture
from x11 import XServer, first_screen_of, screens_of

ICON_256 = os.path.join(ICONS, "zorvanta-256.png")
# The face as the build of the zip names it (face.py), read beside ZIP.
FACE = None
ZIP = LINUX_BINARY = PREFIX = None
SERVER = None  # the X server of every scenario here
FOLDER = None  # where the zip is unpacked


def servers_file():
    """Where the set-up notes the X server it leaves running for the
    scenarios."""
    return os.path.join(PREFIX, "zorvanta-test-servers.json")


def dpi_file():
    """Where a test that set another DPI than 96 in the prefix notes it
    until it has set it back: whatever ends it meanwhile, the next
    scenario sets it back."""
    return os.path.join(PREFIX, processes.PREFIX_CHANGES)


def set_dpi(server, dpi):
    """LogPixels in the prefix, as Windows' display settings set it."""
    if dpi != 96:
        with open(dpi_file(), "w") as f:
            f.write("LogPixels %d" % dpi)
    subprocess.run([wine.WINE, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                    "/d", str(dpi), "/f"], env=wine.environment(server, PREFIX), check=True, timeout=60 * SLOWDOWN,
                   **wine.QUIET)
    if dpi == 96 and os.path.exists(dpi_file()):
        os.remove(dpi_file())


def set_up_servers():
    """One X server and Wine's server for the prefix, left running for all
    the scenarios and warm: the prefix made at 96 dots an inch, and a first
    start of the program taken, which sets up Wine's fonts and desktop (up
    to half a minute on a busy machine), with the keymap the scenarios type
    with. Wine's desktop process stays on the display it first met, and a
    Wine server that a program under test started would hold that
    program's standard error open. A set-up that fails stops what it
    started."""
    os.makedirs(PREFIX, exist_ok=True)
    # Room for the window at 200 %; above the display numbers the other
    # scenarios' servers (and compositors' Xwayland) take meanwhile.
    server = XServer(size=(2048, 1536), first_display=300).__enter__()
    with open(servers_file(), "w") as f:
        json.dump({"display": server.name, "pid": server.process.pid}, f)
    try:
        wine.start_server(server, PREFIX)
        set_dpi(server, 96)
        linux.place_letters(server)
        unpack()
        try:
            wine.WineGame(server, PREFIX, unpacked("zorvanta.exe"), start_within=30).stop()
        finally:
            shutil.rmtree(FOLDER, ignore_errors=True)
    except BaseException:
        clean_up_servers()
        raise
    server.display.close()


def clean_up_servers():
    """Stops them, by name and number (no connection to the X server
    needed), wherever the set-up got to."""
    if not os.path.exists(servers_file()):
        return
    with open(servers_file()) as f:
        servers = json.load(f)
    wine.stop_server(XServer(existing=servers["display"]), PREFIX)
    def x_server_running():
        try:
            with open("/proc/%d/cmdline" % servers["pid"], "rb") as f:
                return f.read().startswith(b"Xvfb\0" + servers["display"].encode() + b"\0")
        except OSError:  # gone
            return False
    if x_server_running():
        os.kill(servers["pid"], signal.SIGTERM)
        wait_until(lambda: not x_server_running(), what="the X server to end")
    os.remove(servers_file())


def unpack():
    global FOLDER
    FOLDER = tempfile.mkdtemp()
    with zipfile.ZipFile(ZIP) as z:
        z.extractall(FOLDER)


def setUpModule():
    """The servers that the set-up left running, the prefix at 96 dots an
    inch again where a test that changed it was ended first."""
    global SERVER
    with open(servers_file()) as f:
        SERVER = XServer(existing=json.load(f)["display"]).__enter__()
    if os.path.exists(dpi_file()):
        set_dpi(SERVER, 96)
    unpack()


def tearDownModule():
    SERVER.__exit__()
    shutil.rmtree(FOLDER, ignore_errors=True)


def unpacked(name):
    top = os.listdir(FOLDER)[0]
    return os.path.join(FOLDER, top, name)


def resource(program, kind, raw=False):
    """The program's resource of the numbered kind (14 an icon group, which
    wrestool gives as an .ico file; 16 the version; 24 the manifest)."""
    return processes.run(["wrestool", "-x", "-t%d" % kind, *(["--raw"] if raw else []), program],
                         "wrestool to read the program's resources", check=True, capture_output=True).stdout


def version_strings(block):
    """The strings of a VS_VERSIONINFO block: each node a length, a value
    length, a type, a UTF-16 key, padding to 4 bytes, the value, then its
    children."""
    found = {}

    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        end = block.index(b"\0\0", at + 6)
        end += (end - at) % 2  # the key's terminator is a whole UTF-16 unit
        key = block[at + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        if kind == 1 and value_length and key not in ("StringFileInfo", "VarFileInfo"):
            found[key] = block[value_at:value_at + 2 * value_length].decode("utf-16-le").rstrip("\0")
        child = (value_at + (2 * value_length if kind == 1 else value_length) + 3) & ~3
        while child < at + length:
            child = node(child)
        return (at + length + 3) & ~3
    node(0)
    return found


class WineScenario(linux.Scenario):
    """A scenario with zorvanta.exe from the unpacked zip, on the suite's
    server. Wine takes keys more slowly than the X server: a storm of 2,000
    takes seconds."""

    storm_size = 2000

    def open_server(self):
        return SERVER

    def start_game(self):
        return wine.WineGame(SERVER, PREFIX, unpacked("zorvanta.exe"), plays=self.plays)

    def place_letters(self):
        """The set-up put them on their keys, before Wine's desktop started."""
        self.placed = linux.place_letters(SERVER, bind=False)


class WineFirstScreen(scenarios.FirstScreen, WineScenario):
    def test_same_pixels_as_the_linux_build_on_the_first_screen_and_the_instructions_page(self):
        first, instructions = screens_of(LINUX_BINARY)
        self.assertTrue(self.s.shown().tobytes() == first.tobytes(), "the first screen differs")
        self.s.keys("s", "space")
        self.s.wait_for(self.s.instructions_shown, what="the instructions page")
        self.assertTrue(self.s.shown().tobytes() == instructions.tobytes(), "the instructions page differs")


class WineTypedKeys(scenarios.TypedKeys, WineScenario):
    # Wine gives Windows key codes to the first few of the suite's added
    # letter keys only and drops the rest: no keyboard of Windows has two
    # hundred letter keys, so this one is for Linux alone.
    test_latin_letters_are_no_program_keys = None


class WineEndings(scenarios.Endings, WineScenario):
    def test_alt_f4_ends_with_status_zero(self):
        self.s.keys("alt+F4")
        self.assertEqual(self.game.exit_status(timeout=scenarios.CLOSE_WITHIN), 0)


scenarios.bind(globals(), WineScenario, prefix="Wine")


class WineScales(unittest.TestCase):
    """Windows at 96, 120, 144 and 192 dots an inch (LogPixels in the
    prefix): the window 800 x 600 times the scale, showing the rule's
    picture (screen.scaled_picture) of the first screen, where the plain
    one was; not stretched by Windows, as a program that does not say it
    is aware of the scale would be."""

    def test_window_and_picture_by_the_monitors_scale(self):
        first_screen = first_screen_of(LINUX_BINARY)
        self.addCleanup(set_dpi, SERVER, 96)
        places = set()
        for dpi, size in ((96, (800, 600)), (120, (1000, 750)), (144, (1200, 900)), (192, (1600, 1200))):
            with self.subTest(dpi=dpi):
                set_dpi(SERVER, dpi)
                expected = scaled_picture(first_screen, size)
                game = wine.WineGame(SERVER, PREFIX, unpacked("zorvanta.exe"), shown=lambda: SERVER.shows(expected))
                try:
                    geometry = game.window.get_geometry()
                    self.assertEqual((geometry.width, geometry.height), size)
                    places.add(SERVER.origin)
                finally:
                    game.stop()
        self.assertEqual(len(places), 1, "the window moved with the scale")


class WinePackage(ZipPapers, unittest.TestCase):
    def zip_path(self):
        return ZIP

    def test_zip_holds_the_program_its_face_licences_and_readme(self):
        files = self.assert_papers({"zorvanta.exe", FACE["file_name"], "SDL2-LICENSE.txt",
                                    "FreeType-LICENSE.txt", "winpthreads-LICENSE.txt"})
        self.assertIn(b"Sam Lantinga", files["SDL2-LICENSE.txt"])
        self.assertIn(b"The FreeType Project LICENSE", files["FreeType-LICENSE.txt"])
        self.assertIn(b"mingw-w64 project", files["winpthreads-LICENSE.txt"])
        readme = files["README.txt"].decode()
        for said in ("First extract the whole zip", "start zorvanta.exe", "with Caps Lock on",
                     "Delete the folder", "winpthreads-LICENSE.txt"):
            self.assertIn(said, readme)

    def test_program_carries_its_icon_version_and_manifest(self):
        program = unpacked("zorvanta.exe")
        version = os.path.basename(ZIP)[len("zorvanta-"):-len("-win64.zip")]
        # The icon Explorer shows: every size, each drawn as the Linux icons are.
        with tempfile.NamedTemporaryFile(suffix=".ico") as icon:
            icon.write(resource(program, 14))
            icon.flush()
            with Image.open(icon.name) as ico:
                self.assertEqual(sorted(ico.ico.sizes()), [(s, s) for s in (16, 24, 32, 48, 64, 128, 256)])
                with Image.open(ICON_256) as png:
                    self.assertEqual(ico.ico.getimage((256, 256)).convert("RGBA").tobytes(), png.tobytes())
        self.assertEqual(version_strings(resource(program, 16, raw=True)), {
            "CompanyName": "The zorvanta developers", "FileDescription": "zorvanta, a keyboard game",
            "FileVersion": version, "InternalName": "zorvanta",
            "LegalCopyright": "Copyright (C) 2026 The zorvanta developers. MIT licence.",
            "OriginalFilename": "zorvanta.exe", "ProductName": "zorvanta", "ProductVersion": version})
        manifest = ElementTree.fromstring(resource(program, 24, raw=True))
        names = {"a": "urn:schemas-microsoft-com:asm.v1", "c": "urn:schemas-microsoft-com:compatibility.v1"}
        self.assertEqual(len(manifest.findall("c:compatibility/c:application/c:supportedOS", names)), 4)
        self.assertIsNotNone(manifest.find("c:compatibility/c:application/c:supportedOS"
                                           "[@Id='{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}']", names))  # 10 and 11
        # It draws at each monitor's scale itself: Windows does not stretch it.
        settings = {"2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                    "2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings", "v3": "urn:schemas-microsoft-com:asm.v3"}
        self.assertEqual(manifest.findtext("v3:application/v3:windowsSettings/2016:dpiAwareness", namespaces=settings),
                         "PerMonitorV2, PerMonitor")
        self.assertEqual(manifest.findtext("v3:application/v3:windowsSettings/2005:dpiAware", namespaces=settings),
                         "true/pm")
        controls = manifest.find("a:dependency/a:dependentAssembly/a:assemblyIdentity", names)
        self.assertEqual((controls.get("name"), controls.get("version")),
                         ("Microsoft.Windows.Common-Controls", "6.0.0.0"))

    def test_without_its_face_a_message_box_says_what_to_do_and_status_is_one(self):
        """The face missing beside the program (started alone, or from
        inside the zip), or there but cut short, overwritten, empty or with
        metrics no face can be sized by: a message box, and the line, tell
        the player to extract the whole zip."""
        with open(unpacked(FACE["file_name"]), "rb") as f:
            whole = f.read()
        faces = {"missing": None}
        faces.update((damage, contents) for damage, (contents, _) in linux.damaged_faces(whole).items())
        for damage, contents in faces.items():
            with self.subTest(damage), tempfile.TemporaryDirectory() as alone:
                program = shutil.copy(unpacked("zorvanta.exe"), alone)
                if contents is not None:
                    with open(os.path.join(alone, FACE["file_name"]), "wb") as f:
                        f.write(contents)
                lines = self.message_box_and_line(program)
                self.assertEqual(len(lines), 1, lines)
                start = ("zorvanta: no usable font: %s not found: " % FACE["beside_looked_for"]
                         if contents is None else "zorvanta: no usable font: the font file ")
                self.assertTrue(lines[0].startswith(start), lines)
                if contents is not None:
                    self.assertIn("%s is damaged (" % FACE["file_name"], lines[0])
                self.assertTrue(lines[0].endswith(": " + FACE["beside_missing"]), lines)

    def message_box_and_line(self, program):
        """Starts the program, waits for its message box, closes it with
        Enter; returns the lines on standard error, after status 1."""
        server = SERVER
        with tempfile.TemporaryFile() as errors:
            process = processes.start([wine.WINE, program], env=wine.environment(server, PREFIX),
                                      stdout=subprocess.DEVNULL, stderr=errors)
            try:
                wait_until(lambda: server.find_window("zorvanta", shown=True) is not None, timeout=30,
                           what="the message box")
                server.find_window("zorvanta", shown=True).set_input_focus(X.RevertToParent, X.CurrentTime)
                server.display.sync()
                self.assertIsNone(process.poll(), "ended before the message box was closed")
                server.keys("Return")
                self.assertEqual(process.wait(timeout=5 * SLOWDOWN), 1)
            finally:
                processes.stop(process, signal.SIGKILL)
            errors.seek(0)
            return errors.read().decode(errors="replace").splitlines()

if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(scenarios.test_classes(globals())))
        sys.exit(0)
    ZIP, LINUX_BINARY, PREFIX = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    linux.BINARY = LINUX_BINARY
    FACE = face.named_beside(ZIP)
    if sys.argv[1:] == ["--set-up"]:
        set_up_servers()
    elif sys.argv[1:] == ["--clean-up"]:
        clean_up_servers()
    else:
        unittest.main()
