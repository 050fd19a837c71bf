#!/usr/bin/python3
"""Acceptance scenarios on the Linux desktops: the real zorvanta binary on
an X server (alone, under openbox and i3, at a stated scale), on sway and on
GNOME's and KDE's compositors; keys typed as a keyboard types them, the
screen read back, and the exit status. The scenarios of scenarios.py, and
those of these desktops alone.

Usage: acceptance_test.py ZORVANTA_BINARY [Scenario ...]
Each scenario class starts its own display, so scenarios can run in
parallel.
"""
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

from PIL import Image
from Xlib import X, display, error

import face
import processes
import scenarios
from game_model import RED, YELLOW, wait_until
from nested import Nested, NestedGame
from papers import ICONS
from scenarios import CLOSE_WITHIN
from screen import each_pixel_a_block, scaled_picture
from sway import Sway, SwayGame
from x11 import Game, XServer, first_screen_of

BINARY = None
# The face as the build names it (face.py), read beside BINARY.
FACE = None

# What desktops know the program by: its desktop entry's name.
APP_ID = "org.zorvanta.Zorvanta"
# Where Debian 12's fonts-liberation holds an older face of the family,
# which draws it a little otherwise (Debian 13's holds the face itself).
OLDER_FACE_FOLDER = "/usr/share/fonts/truetype/liberation"
ICON_FILE = os.path.join(ICONS, "zorvanta-48.rgba")


class Scenario(unittest.TestCase):
    """A scenario on X11: an X server of its own, a window manager on it
    where the class names one, the program started on it."""

    # A window manager to run on the server first, or none.
    window_manager = None
    storm_size = 20000
    plays = True

    def setUp(self):
        self.server = self.open_server()
        if self.window_manager:
            self.start_window_manager()
        self.prepare_keyboard()
        self.game = self.start_game()
        self.addCleanup(self.game.stop)
        self.s = self.server

    def open_server(self):
        """A server of the scenario's own."""
        server = XServer().__enter__()
        self.addCleanup(server.__exit__)
        return server

    def start_game(self):
        return Game(self.server, BINARY, plays=self.plays)

    def start_window_manager(self):
        self.addCleanup(processes.stop, self.server.start_window_manager(self.window_manager()))

    def prepare_keyboard(self):
        """Changes the server's keymap before the program starts."""
        if getattr(self, "places_letters", False):
            self.place_letters()

    def place_letters(self):
        self.placed = place_letters(self.server)

    def type_letters(self, letters):
        self.s.press_placed(self.placed, letters)

    def storm(self, characters, on_the_way=None):
        self.s.storm([KEYSYM_NAMES.get(c, c) for c in characters], on_the_way)

    def request_close(self):
        """What the window manager sends when the player clicks the close button."""
        self.s.request_close(self.game.window)


# The Romanian (standard) layout's letters, on the keys it puts them.
ROMANIAN_KEYS = {"\u0103": 34, "\u00ee": 35, "\u00e2": 51, "\u0219": 47, "\u021b": 48}


def place_letters(server, bind=True):
    """Puts the letters that scenarios type on keys of their own, before
    the program starts, so that it reads the keymap with them; returns
    where (with bind false, only that)."""
    placed = server.bind_letters(server.spare_keycodes(), scenarios.LATIN_LETTERS, bind)
    # The Romanian letters are among the Latin ones too: typed on the
    # layout's own keys, which Wine knows.
    for letter, keycode in ROMANIAN_KEYS.items():
        placed.update(server.bind_letters([keycode], [letter, letter.upper()], bind))
    return placed
# The X keysyms of the characters a storm types that are not their own name.
KEYSYM_NAMES = {".": "period", ",": "comma"}


class FirstScreen(scenarios.FirstScreen, Scenario):
    def test_window_size_id_and_icon(self):
        window, display = self.game.window, self.s.display
        geometry = window.get_geometry()
        self.assertEqual((geometry.width, geometry.height), (800, 600))
        self.assertEqual(window.get_wm_class(), (APP_ID, APP_ID))
        self.assertEqual(window.get_wm_name(), "Windows BGI")
        icon = window.get_full_property(display.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        self.assertIsNotNone(icon, "no _NET_WM_ICON")
        with open(ICON_FILE, "rb") as raw:
            rgba = raw.read()
        argb = [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2] for i in range(0, len(rgba), 4)]
        self.assertEqual(list(icon.value), [48, 48] + argb)


class UnderOpenbox(scenarios.DesktopRound, Scenario):
    """A stacking window manager: it frames the window and places it."""

    @staticmethod
    def window_manager():
        return ["openbox", "--sm-disable"]


class UnderI3(scenarios.DesktopRound, Scenario):
    """A tiling window manager: the window fills the screen (i3 floats a
    window of fixed size unless told to tile every window)."""

    def window_manager(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        config = os.path.join(folder, "config")
        with open(config, "w") as f:
            f.write("# i3 config file (v4)\nfont pango:monospace 8\ndefault_border pixel 2\n"
                    "for_window [class=\".*\"] floating disable\n")
        return ["i3", "-c", config]


scenarios.bind(globals(), Scenario)


class StatedScale(unittest.TestCase):
    """On X11 the window is the canvas's size times the scale that Xft.dpi
    states, where that still fits the screen, else the largest whole scale
    below it that fits: at a whole scale each pixel of the first screen a
    block, at any other the rule's picture (screen.scaled_picture)."""

    def test_window_size_and_picture_by_stated_scale_and_screen(self):
        cases = (((2048, 1536), b"120", (1000, 750)), ((2048, 1536), b"144", (1200, 900)),
                 ((2048, 1536), b"168", (1400, 1050)), ((2048, 1536), b"192", (1600, 1200)),
                 ((2048, 1536), b"240", (2000, 1500)), ((1600, 1200), b"192", (1600, 1200)),
                 ((1599, 1200), b"192", (800, 600)), ((1024, 768), b"144", (800, 600)),
                 ((2600, 1900), b"336", (2400, 1800)))
        first_screen = first_screen_of(BINARY)
        for size, dpi, shown_size in cases:
            with self.subTest(size=size, dpi=dpi), XServer(size=size) as server:
                server.state_desktop_scale(dpi)
                expected = scaled_picture(first_screen, shown_size)
                game = Game(server, BINARY, shown=lambda: server.shows(expected))
                try:
                    geometry = game.window.get_geometry()
                    self.assertEqual((geometry.width, geometry.height), shown_size)
                finally:
                    game.stop()


class StatedScaleRound(scenarios.DesktopRound, Scenario):
    """The desktop round at the scale of 2 that a desktop's Xft.dpi of 192
    states."""

    def open_server(self):
        server = XServer(size=(2048, 1536)).__enter__()
        self.addCleanup(server.__exit__)
        server.state_desktop_scale(b"192")
        server.scale = 2
        return server


class SwayScenario(unittest.TestCase):
    """A scenario on sway: the program on Wayland itself, or on X11 through
    Xwayland (x11), or offered both (both), at the output's scale. The close
    request is sway's kill."""

    x11 = False
    both = False
    scale = 1

    def setUp(self):
        self.sway = Sway(self.scale).__enter__()
        self.addCleanup(self.sway.__exit__)
        self.game = SwayGame(self.sway, BINARY, x11=self.x11, both=self.both)
        self.addCleanup(self.game.stop)
        self.s = self.game.screen

    def request_close(self):
        self.game.request_close()

    def test_each_pixel_a_block_of_the_scale(self):
        shown = self.s.shown()
        self.assertEqual(shown.size, (800 * self.scale, 600 * self.scale))
        self.assertTrue(each_pixel_a_block(shown, self.scale)[0])
        self.assertTrue(self.s.cursor_at(1))


class NativeWayland(scenarios.DesktopRound, SwayScenario):
    """Wayland alone: the window shows, keys arrive, the compositor's close
    request ends the program with status 0; the compositor gone is a lost
    display."""

    lost_line = "zorvanta: the connection to the Wayland compositor was lost"

    def test_compositor_killed(self):
        self.sway.process.kill()
        status, lines = self.game.ending(timeout=CLOSE_WITHIN)
        self.assertEqual((status, lines), (1, [self.lost_line]))


class Xwayland(scenarios.DesktopRound, SwayScenario):
    """On X11 through Xwayland: the compositor gone takes Xwayland with it,
    whatever X errors come first."""

    x11 = True
    lost_line = "zorvanta: the connection to the display was lost"
    test_compositor_killed = NativeWayland.test_compositor_killed


class ScaledWayland(scenarios.DesktopRound, SwayScenario):
    """Offered Wayland and X11, at a scale above 1 the game takes Wayland
    (its window, found by its app id, is a Wayland one) and draws at the
    output's scale: 1600 x 1200 pixels, each pixel of the picture a 2 x 2
    block, never smoothed."""

    both = True
    scale = 2


class ScaledXwayland(scenarios.DesktopRound, SwayScenario):
    """X11 alone through Xwayland: the compositor doubles the window."""

    x11 = True
    scale = 2


class MovedToAnotherDisplay(unittest.TestCase):
    """X11 through Xwayland at the scale of 2 that Xft.dpi 192 states, on
    two displays side by side: one of 2048 x 1536, which holds the window
    at 1600 x 1200, and one of 1024 x 768, which does not and has it at
    800 x 600. Moved from the one to the other and back, as a player drags
    it from a large screen to a laptop's, the window takes the size of the
    display it is on and shows the first screen there, each pixel a block."""

    def setUp(self):
        self.sway = Sway(outputs=((2048, 1536), (1024, 768))).__enter__()
        self.addCleanup(self.sway.__exit__)
        self.sway.state_x11_scale(b"192")
        self.game = SwayGame(self.sway, BINARY, x11=True)
        self.addCleanup(self.game.stop)
        self.s = self.game.screen

    def size(self):
        return self.sway.view(self.s.matches)[2:]

    def test_window_sized_for_each_display_it_is_moved_to(self):
        first_screen = first_screen_of(BINARY)
        self.assertEqual(self.size(), (1600, 1200))
        for output, size in (("HEADLESS-2", (800, 600)), ("HEADLESS-1", (1600, 1200))):
            with self.subTest(output=output):
                self.sway.command("[class=%s] move container to output %s" % (APP_ID, output))
                wait_until(lambda: self.size() == size, what="the window at %d x %d on %s" % (*size, output),
                           found=lambda: "%d x %d" % self.size())
                expected = scaled_picture(first_screen, size).tobytes()
                self.s.wait_for(lambda: self.s.shown().tobytes() == expected,
                                what="the first screen at %d x %d" % size)


class NestedScenario(unittest.TestCase):
    """A scenario on GNOME's compositor (mutter) or KDE's (KWin), nested in
    an Xvfb, at a scale, with the program on Wayland itself or on X11
    through the compositor's Xwayland, in the desktop's own title bar. The
    close request is the desktops' Alt+F4."""

    kind = "mutter"
    scale = 1
    x11 = False

    def setUp(self):
        self.nested = Nested(self.kind, self.scale).__enter__()
        self.addCleanup(self.nested.__exit__)
        self.game = NestedGame(self.nested, BINARY, x11=self.x11)
        self.addCleanup(self.game.stop)
        self.s = self.game.screen

    def request_close(self):
        self.s.keys("alt+F4")

    def test_each_pixel_a_block_in_a_title_bar(self):
        shown = Image.frombytes("RGB", (800 * self.scale, 600 * self.scale), self.s.image(0, 0, 799, 599),
                                "raw", "BGRX")
        self.assertTrue(each_pixel_a_block(shown, self.scale)[0])
        self.assertTrue(self.s.cursor_at(1))
        self.assert_menu_items()
        self.assertTrue(self.s.title_bar_shown(), "no title bar above the drawing area")


class MutterWayland(scenarios.DesktopRound, NestedScenario):
    """GNOME's compositor gone under the game is a lost display."""

    lost_line = "zorvanta: the connection to the Wayland compositor was lost"
    stop_signal = 9

    def test_compositor_killed(self):
        self.nested.stop(signal=self.stop_signal)
        status, lines = self.game.ending(timeout=CLOSE_WITHIN)
        self.assertEqual((status, lines), (1, [self.lost_line]))


class MutterWaylandScaled(scenarios.DesktopRound, NestedScenario):
    scale = 2


class MutterXwayland(scenarios.DesktopRound, NestedScenario):
    """GNOME's compositor gone takes its Xwayland with it: the lost
    connection is the cause, whatever X errors come first."""

    x11 = True
    lost_line = "zorvanta: the connection to the display was lost"
    stop_signal = 15  # stopping in order: it first tears down the windows
    test_compositor_killed = MutterWayland.test_compositor_killed


class KWinWayland(scenarios.DesktopRound, NestedScenario):
    kind = "kwin"


class KWinWaylandScaled(scenarios.DesktopRound, NestedScenario):
    kind = "kwin"
    scale = 2


class KWinXwayland(scenarios.DesktopRound, NestedScenario):
    kind = "kwin"
    x11 = True


class KWinXwaylandScaled(scenarios.DesktopRound, NestedScenario):
    """KWin doubles an X11 window at a scale of 2."""

    kind = "kwin"
    scale = 2
    x11 = True


class Resizing(Scenario):
    """Window managers give the window other sizes (tiling ones always do):
    the picture stays at the top left, black around it, and is whole again
    right after every change."""

    plays = False

    def screen(self, width, height):
        return Image.frombytes("RGB", (width, height), self.s.image(0, 0, width - 1, height - 1), "raw", "BGRX")

    def test_smaller_and_larger_sizes(self):
        picture = self.screen(800, 600)
        for width, height in ((400, 300), (1000, 700), (300, 650), (900, 500), (800, 600)):
            self.game.window.configure(width=width, height=height)
            self.s.display.sync()
            expected = Image.new("RGB", (width, height))
            expected.paste(picture.crop((0, 0, min(width, 800), min(height, 600))))
            wait_until(lambda: self.screen(width, height).tobytes() == expected.tobytes(),
                       what="the picture in a window of %d x %d" % (width, height))
        self.s.keys("s")
        wait_until(lambda: self.s.cursor_at(2), what="the cursor moved")
        self.s.request_close(self.game.window)
        self.assertEqual(self.game.exit_status(timeout=CLOSE_WITHIN), 0)


class LostDisplay(Scenario):
    """The display goes away under the game: one line on standard error and
    status 1, at once."""

    plays = False

    def assert_ends_with_one_line(self):
        status, lines = self.game.ending(timeout=CLOSE_WITHIN)
        self.assertEqual(status, 1)
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("zorvanta: "), lines)

    def test_server_killed(self):
        self.s.process.kill()
        self.assert_ends_with_one_line()

    def test_connection_killed_from_outside(self):
        self.game.window.kill_client()
        self.s.display.sync()
        self.assert_ends_with_one_line()

    def test_window_destroyed_from_outside(self):
        self.game.window.destroy()
        self.s.display.sync()
        self.assert_ends_with_one_line()


def move_and_close(test, server, game, first_screen=lambda: None):
    """On the first screen (checked by first_screen), s moves the cursor to
    item 2 and a close request ends the program with 0; the game is
    stopped either way."""
    try:
        first_screen()
        server.keys("s")
        wait_until(lambda: server.cursor_at(2), what="the cursor moved")
        server.request_close(game.window)
        test.assertEqual(game.exit_status(timeout=CLOSE_WITHIN), 0)
    finally:
        game.stop()


def silent_socket(test, address):
    """A socket at the address (a path, or an abstract name after a nul)
    that takes connections and never says a word, as a frozen server
    does; closed at the test's end."""
    listener = socket.socket(socket.AF_UNIX)
    test.addCleanup(listener.close)
    listener.bind(address)
    listener.listen(8)


def silent_x_display(test):
    """The name of a display whose socket takes connections and never
    answers: its number held as an X server holds it (a lock file with
    this process's id), its socket in the abstract space, where Xlib looks
    first; both gone at the test's end."""
    for number in range(900, 1000):
        lock = "/tmp/.X%d-lock" % number
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        test.addCleanup(os.remove, lock)
        with os.fdopen(fd, "w") as f:
            f.write("%10d\n" % os.getpid())
        try:
            silent_socket(test, "\0/tmp/.X11-unix/X%d" % number)
        except OSError:  # taken by a server without a lock file
            continue
        return ":%d" % number
    raise RuntimeError("no free display number from 900 to 999")


class SilentSessionBus(unittest.TestCase):
    """A session bus that takes the connection and never answers (libdbus
    would wait for it for ever): the game starts all the same, within a
    moment, and says nothing about it."""

    def test_first_screen_and_keys(self):
        with XServer() as s, tempfile.TemporaryDirectory() as folder:
            silent_socket(self, os.path.join(folder, "bus"))
            game = Game(s, BINARY, extra_env={"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(folder, "bus")})
            move_and_close(self, s, game)


class UnwritableFontCache(unittest.TestCase):
    """No folder to keep fontconfig's cache in (a read-only home): the game
    starts, and fontconfig's complaint stays off standard error."""

    def test_first_screen_and_nothing_on_standard_error(self):
        with XServer() as s, tempfile.NamedTemporaryFile("w", suffix=".conf") as config:
            config.write('<?xml version="1.0"?><fontconfig><dir>%s</dir>'
                         '<cachedir>/proc/zorvanta-no-cache</cachedir></fontconfig>' % os.path.dirname(FACE["file"]))
            config.flush()
            game = Game(s, BINARY, extra_env={"FONTCONFIG_FILE": config.name})
            try:
                self.assertGreater(s.count(RED, 270, 70, 530, 105), 500)
                s.request_close(game.window)
                self.assertEqual(game.exit_status(timeout=CLOSE_WITHIN), 0)
            finally:
                game.stop()


class OtherFacesOfTheFamily(unittest.TestCase):
    """Debian 12's fonts-liberation, an older face of the family, beside the
    face (fonts-liberation2 there), in either order of fontconfig's folders:
    the game draws with the face its Windows zip and page carry, the same
    pixels."""

    def first_screen(self, folders):
        with XServer() as s, tempfile.TemporaryDirectory() as cache, \
                tempfile.NamedTemporaryFile("w", suffix=".conf") as config:
            config.write('<?xml version="1.0"?><fontconfig>%s<cachedir>%s</cachedir></fontconfig>' % (
                "".join("<dir>%s</dir>" % folder for folder in folders), cache))
            config.flush()
            game = Game(s, BINARY, extra_env={"FONTCONFIG_FILE": config.name})
            try:
                return s.shown().tobytes()
            finally:
                game.stop()

    def test_the_same_first_screen_beside_the_older_face(self):
        face_folder = os.path.dirname(FACE["file"])
        if face_folder == OLDER_FACE_FOLDER or not os.path.exists(os.path.join(OLDER_FACE_FOLDER, FACE["file_name"])):
            self.skipTest("no older face of the family here (Debian 13 and later)")
        alone = self.first_screen([face_folder])
        for folders in ([OLDER_FACE_FOLDER, face_folder], [face_folder, OLDER_FACE_FOLDER]):
            with self.subTest(folders=folders):
                self.assertEqual(self.first_screen(folders), alone)

class ColourDepths(unittest.TestCase):
    """Displays of 16 and 30 bits show the game and take its keys."""

    def test_first_screen_keys_and_close(self):
        for depth in (16, 30):
            with self.subTest(depth=depth), XServer(depth) as s:
                def title_and_items():
                    self.assertGreater(s.count(RED, 270, 70, 530, 105), 500)
                    self.assertGreater(s.count(YELLOW, 255, 275, 545, 305), 500)
                move_and_close(self, s, Game(s, BINARY), title_and_items)


def damaged_faces(whole):
    """The face's file damaged as a download or a disk may damage it, by
    what was done to it: its contents, and the cause the line gives."""
    return {"cut at 30,000 bytes": (whole[:30000], 'it cannot draw "!"'),
            "cut at 100,000 bytes": (whole[:100000], 'it cannot draw "!"'),
            "zeroed after 30,000 bytes": (whole[:30000] + bytes(len(whole) - 30000), 'it cannot draw "0"'),
            "empty": (b"", "it does not open as a font: FreeType error 0x02"),
            "its cell's ascent and descent zeroed": (with_cell(whole, 0, 0), "its metrics give no cell to size it by"),
            # FreeType's Invalid_Pixel_Size, in hex as FreeType writes its codes
            "its cell one font unit high": (with_cell(whole, 1, 0), "it cannot be sized: FreeType error 0x17")}


def with_cell(whole, ascent, descent):
    """The face with usWinAscent and usWinDescent of its OS/2 table set:
    at 0, a face that opens, draws, and gives no cell to size it by; at 1
    and 0, an em FreeType cannot size the face to (41 x 2048 px)."""
    face = bytearray(whole)
    tables = struct.unpack(">H", face[4:6])[0]
    for record in range(12, 12 + 16 * tables, 16):
        if face[record:record + 4] == b"OS/2":
            os2 = struct.unpack(">I", face[record + 8:record + 12])[0]
            face[os2 + 74:os2 + 78] = struct.pack(">HH", ascent, descent)
    return bytes(face)


class StartFailures(unittest.TestCase):
    """Whatever keeps the program from starting: one line on standard error
    (whatever the libraries beneath would print), status 1."""

    def run_without(self, env, within=10):
        result = processes.run([BINARY], "the program to end with its one line", timeout=within, env=env,
                               capture_output=True)
        lines = result.stderr.decode().splitlines()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("zorvanta: "), lines)
        return lines[0]

    def test_no_display(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.assertIn("display", self.run_without(env))

    def test_no_usable_font(self):
        with XServer() as server, tempfile.NamedTemporaryFile("w", suffix=".conf") as config:
            config.write('<?xml version="1.0"?><fontconfig></fontconfig>')
            config.flush()
            self.assertEqual(self.run_without(dict(server.environment(), FONTCONFIG_FILE=config.name)),
                             "zorvanta: no usable font: %s not found: %s"
                             % (FACE["fontconfig_looked_for"], FACE["fontconfig_missing"]))

    def test_damaged_face(self):
        """The face's file cut short, overwritten, empty or with metrics no
        face can be sized by, the only one in fontconfig's configuration
        (fontconfig takes some of these in and not others): the line names
        the file, the cause and what to do."""
        with open(FACE["file"], "rb") as f:
            whole = f.read()
        for damage, (contents, cause) in damaged_faces(whole).items():
            with self.subTest(damage), XServer() as server, tempfile.TemporaryDirectory() as folder:
                damaged = os.path.join(folder, FACE["file_name"])
                with open(damaged, "wb") as f:
                    f.write(contents)
                config = os.path.join(folder, "fonts.conf")
                with open(config, "w") as f:
                    f.write('<?xml version="1.0"?><fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>'
                            % (folder, os.path.join(folder, "cache")))
                self.assertEqual(self.run_without(dict(server.environment(), FONTCONFIG_FILE=config)),
                                 "zorvanta: no usable font: the font file %s is damaged (%s): %s"
                                 % (damaged, cause, FACE["fontconfig_damaged"]))

    def test_display_that_refuses_the_connection(self):
        # The server wants a cookie; the suite has it (an entry for any
        # display number of this host), the program has none.
        def field(data):
            return struct.pack(">H", len(data)) + data
        with tempfile.TemporaryDirectory() as folder:
            cookies, none = os.path.join(folder, "cookies"), os.path.join(folder, "none")
            with open(cookies, "wb") as f:
                f.write(struct.pack(">H", 256) + field(socket.gethostname().encode()) + field(b"") +
                        field(b"MIT-MAGIC-COOKIE-1") + field(os.urandom(16)))
            open(none, "w").close()
            with mock.patch.dict(os.environ, XAUTHORITY=cookies), XServer(arguments=["-auth", cookies]) as server:
                self.assertIn("display", self.run_without(dict(server.environment(), XAUTHORITY=none)))

    def test_display_with_no_room_for_another_client(self):
        with XServer(arguments=["-maxclients", "64"]) as server:
            clients = []
            try:
                for _ in range(100):
                    clients.append(display.Display(server.environment()["DISPLAY"]))
            except (error.DisplayConnectionError, ConnectionResetError):
                pass
            self.assertGreater(len(clients), 50)
            try:
                self.assertIn("display", self.run_without(server.environment()))
            finally:
                for client in clients:
                    client.close()

    def test_wayland_without_a_runtime_folder(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XDG_RUNTIME_DIR")}
        self.assertIn("display", self.run_without(dict(env, WAYLAND_DISPLAY="wayland-0")))

    def test_display_of_256_colours(self):
        with XServer(8) as server:
            self.assertIn("window", self.run_without(server.environment()))

    def test_wayland_compositor_without_a_seat(self):
        """weston's headless backend has no seat: alone it is no display;
        beside an X server, the game takes X11."""
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o700)
            weston = processes.start(["weston", "--backend=headless-backend.so", "--socket=wayland-seatless",
                                      "--idle-time=0"], env=dict(os.environ, XDG_RUNTIME_DIR=folder),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(processes.stop, weston)
            wait_until(lambda: os.path.exists(os.path.join(folder, "wayland-seatless")), what="weston's socket")
            wayland = {"XDG_RUNTIME_DIR": folder, "WAYLAND_DISPLAY": "wayland-seatless"}
            env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
            self.assertIn("no seat", self.run_without(dict(env, **wayland)))
            with XServer() as server:
                move_and_close(self, server, Game(server, BINARY, extra_env=wayland))

    def test_wayland_compositor_that_never_answers(self):
        """A compositor that takes the connection and says nothing (a
        frozen session): alone, the one line within seconds; beside an X
        server, the game takes X11."""
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o700)
            silent_socket(self, os.path.join(folder, "wayland-silent"))
            wayland = {"XDG_RUNTIME_DIR": folder, "WAYLAND_DISPLAY": "wayland-silent"}
            env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
            self.assertEqual(self.run_without(dict(env, **wayland)), "zorvanta: the Wayland compositor does not answer")
            with XServer() as server:
                move_and_close(self, server, Game(server, BINARY, extra_env=wayland))

    def test_x_server_that_never_answers(self):
        """An X server that takes the connection and says nothing: the one
        line within seconds, alone and beside a compositor that never
        answers either."""
        env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        env["DISPLAY"] = silent_x_display(self)
        self.assertEqual(self.run_without(env), "zorvanta: the X server does not answer")
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o700)
            silent_socket(self, os.path.join(folder, "wayland-silent"))
            # Each is given its moment, one after the other.
            self.assertEqual(self.run_without(dict(env, XDG_RUNTIME_DIR=folder, WAYLAND_DISPLAY="wayland-silent"),
                                              within=20),
                             "zorvanta: neither the Wayland compositor nor the X server answers")


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(scenarios.test_classes(globals())))
        sys.exit(0)
    BINARY = sys.argv.pop(1)
    FACE = face.named_beside(BINARY)
    unittest.main()
