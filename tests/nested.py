"""Driving the real zorvanta program on GNOME's and KDE's compositors,
mutter and KWin, each nested in a private Xvfb as a window of its own.

The compositor runs its output (1024 x 768 in the desktop's units, times its
scale in pixels) in a window of the Xvfb, with Xwayland for X11 clients;
keys typed into the Xvfb (XTest) reach the compositor's window, which hands
them to the window it has focused; pixels are read back from the Xvfb.
"""
import os
import re
import shutil
import subprocess
import tempfile
import time

from Xlib import X

from xwindow import CURSOR, CYAN, Board, Screen, XServer, stimuli_for_seed, wait_until

# KWin's binary carries a file capability, which a process in this sandbox
# may not execute; a copy without it runs (under the same name: KWin
# finds its own platform plugin by it).
KWIN_COPY = os.path.join(tempfile.gettempdir(), "zorvanta-kwin", "kwin_wayland")


def compositor_command(kind, folder, scale):
    """The command that starts the compositor nested, its Wayland socket
    named wayland-nested in folder, with Xwayland."""
    if kind == "mutter":
        return ["dbus-run-session", "--", "mutter", "--nested", "--wayland", "--wayland-display=wayland-nested"]
    if not os.path.exists(KWIN_COPY):
        os.makedirs(os.path.dirname(KWIN_COPY), exist_ok=True)
        shutil.copy("/usr/bin/kwin_wayland", KWIN_COPY + ".new")
        os.replace(KWIN_COPY + ".new", KWIN_COPY)
    return ["dbus-run-session", "--", KWIN_COPY, "--xwayland", "--socket", "wayland-nested",
            "--width", "1024", "--height", "768", "--scale", str(scale)]


class Nested:
    """mutter or KWin (kind) nested in an Xvfb of its own, at the scale."""

    def __init__(self, kind, scale=1):
        self.kind, self.scale = kind, scale

    def __enter__(self):
        self.server = XServer(size=(1024 * self.scale + 64, 768 * self.scale + 64)).__enter__()
        self.folder = tempfile.mkdtemp()
        os.chmod(self.folder, 0o700)
        env = dict(self.server.environment(), XDG_RUNTIME_DIR=self.folder, HOME=self.folder,
                   # mutter's nested output: its size and scale.
                   MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % (1024 * self.scale, 768 * self.scale),
                   MUTTER_DEBUG_DUMMY_MONITOR_SCALES=str(self.scale))
        self.process = subprocess.Popen(compositor_command(self.kind, self.folder, self.scale), env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        wait_until(lambda: os.path.exists(os.path.join(self.folder, "wayland-nested")), timeout=20,
                   what="the compositor's socket")
        self.window = None
        wait_until(self.find_window, timeout=20, what="the compositor's window")
        return self

    def __exit__(self, *_):
        self.stop()
        self.server.__exit__()
        shutil.rmtree(self.folder, ignore_errors=True)

    def stop(self, signal=15):
        """Ends the compositor, and all it started (dbus, Xwayland)."""
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal)
        self.process.wait()

    def find_window(self):
        """Finds the compositor's window once it shows; true then."""
        root = self.server.display.screen().root
        shown = [w for w in root.query_tree().children if w.get_attributes().map_state == X.IsViewable]
        self.window = shown[0] if shown else None
        return self.window is not None

    def focus(self):
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.server.display.sync()

    def xwayland(self):
        """The X display of the compositor's Xwayland and the file of its
        cookie (or None), once it runs; else None."""
        found = subprocess.run(["pgrep", "-a", "-s", str(self.process.pid), "Xwayland"], capture_output=True,
                               text=True).stdout
        display = re.search(r"Xwayland (:\d+)", found)
        cookies = re.search(r" -auth (\S+)", found)
        return (display.group(1), cookies.group(1) if cookies else None) if display else None

    def environment(self, x11=False):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XMODIFIERS")}
        env.update(XDG_RUNTIME_DIR=self.folder, LANG="C.UTF-8")
        if x11:
            wait_until(lambda: self.xwayland() is not None, timeout=20, what="Xwayland")
            env["DISPLAY"], cookies = self.xwayland()
            if cookies:
                env["XAUTHORITY"] = cookies
        else:
            env["WAYLAND_DISPLAY"] = "wayland-nested"
        return env


class NestedScreen(Screen):
    """The game's drawing area as the Xvfb shows it through the compositor's
    window: each of its pixels a block of scale x scale pixels there."""

    def __init__(self, nested):
        self.nested, self.server, self.scale = nested, nested.server, nested.scale
        self.origin = None

    def locate(self):
        """Finds the drawing area by the cursor square of the first screen;
        true once found."""
        width, height = self.server.size
        data = self.server.image(0, 0, width - 1, height - 1)
        cyan = bytes((CYAN[2], CYAN[1], CYAN[0]))
        at = 0
        while True:
            at = data.find(cyan, at)
            if at < 0:
                return False
            if at % 4 == 0:
                break
            at += 1
        x, y = (at // 4) % width, (at // 4) // width
        self.origin = (x - CURSOR[1][0] * self.scale, y - CURSOR[1][1] * self.scale)
        return True

    def settle(self):
        """Waits until the drawing area stays where it is: a compositor may
        show a new window growing into its place (mutter does)."""
        while True:
            seen = self.origin
            time.sleep(0.3)
            if self.locate() and self.origin == seen:
                return

    def block_area(self, x0, y0, x1, y1):
        ox, oy = self.origin
        s = self.scale
        return ox + x0 * s, oy + y0 * s, ox + (x1 + 1) * s - 1, oy + (y1 + 1) * s - 1

    def image(self, x0, y0, x1, y1):
        """The BGRX bytes of the area's pixels, as the Xvfb shows them."""
        return self.server.image(*self.block_area(x0, y0, x1, y1))

    def pixels(self, x0, y0, x1, y1):
        data = self.image(x0, y0, x1, y1)
        s, width = self.scale, (x1 - x0 + 1) * self.scale

        def at(x, y):
            o = (((y - y0) * s) * width + (x - x0) * s) * 4
            return (data[o + 2], data[o + 1], data[o])
        return at

    def keys(self, *names):
        self.server.keys(*names)


class NestedGame(Board):
    """The program on the nested compositor, natively or through Xwayland,
    its first screen up and focused."""

    def __init__(self, nested, binary, x11=False):
        self.nested = nested
        self.server = NestedScreen(nested)
        env = nested.environment(x11)
        nested.focus()
        while True:
            before = int(time.time())
            self.errors = tempfile.TemporaryFile()
            self.process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=self.errors)
            wait_until(self.first_screen_shown, timeout=15, what="the first screen")
            if int(time.time()) == before:
                break
            self.stop()
            time.sleep(1 - time.time() % 1)
        self.server.settle()
        self.stimuli = stimuli_for_seed(before, 1000)
        self.drawn = 0
        self.current = None

    def first_screen_shown(self):
        """Looks where the last start showed it (the compositor places the
        window alike each time): a look at the whole screen is too slow at
        a scale of 2 to see the first screen in the second it was seeded."""
        screen = self.server
        if screen.origin is not None:
            return screen.cursor_at(1)
        return screen.locate() and screen.cursor_at(1)

    def exit_status(self, timeout=5.0):
        return self.process.wait(timeout=timeout)

    def ending(self, timeout=5.0):
        status = self.process.wait(timeout=timeout)
        self.errors.seek(0)
        lines = self.errors.read().decode(errors="replace").splitlines()
        self.errors.close()
        return status, lines

    def stop(self):
        """Ends the program; fails if it wrote anything to standard error."""
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        if self.errors.closed:
            return
        self.errors.seek(0)
        errors = self.errors.read().decode(errors="replace")
        self.errors.close()
        if errors:
            raise AssertionError("the program wrote to standard error:\n" + errors)
