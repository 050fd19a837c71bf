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

import processes
from game_model import CURSOR, CYAN, RED, YELLOW, wait_until
from program import SEED, Program, clock_fixed_at
from screen import Screen
from x11 import XServer

# KWin's binary carries a file capability, which a process in this sandbox
# may not execute; a copy without it runs (under the same name: KWin
# finds its own platform plugin by it), kept for the tests that follow.
KWIN_COPY = os.path.join(os.path.expanduser("~"), ".cache", "zorvanta-tests", "kwin_wayland")


def session_bus(folder):
    """The command that runs a compositor on a session bus of its own,
    whose socket is in folder: Debian's session bus makes it in /tmp,
    where it stays after the bus ends."""
    with open("/usr/share/dbus-1/session.conf") as f:
        settings = f.read()
    listen = "<listen>unix:tmpdir=/tmp</listen>"
    if listen not in settings:
        raise RuntimeError("the session bus's settings no longer listen in /tmp: " + listen)
    path = os.path.join(folder, "session-bus.conf")
    with open(path, "w") as f:
        f.write(settings.replace(listen, "<listen>unix:dir=%s</listen>" % folder))
    return ["dbus-run-session", "--config-file=" + path, "--"]


def compositor_command(kind, folder, scale):
    """The command that starts the compositor nested, its Wayland socket
    named wayland-nested in folder, with Xwayland."""
    if kind == "mutter":
        return session_bus(folder) + ["mutter", "--nested", "--wayland", "--wayland-display=wayland-nested"]
    if not os.path.exists(KWIN_COPY):
        os.makedirs(os.path.dirname(KWIN_COPY), exist_ok=True)
        shutil.copy("/usr/bin/kwin_wayland", KWIN_COPY + ".new")
        os.replace(KWIN_COPY + ".new", KWIN_COPY)
    return session_bus(folder) + [KWIN_COPY, "--xwayland", "--socket", "wayland-nested",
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
        self.process = processes.start(compositor_command(self.kind, self.folder, self.scale), env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
        processes.stop(self.process, signal)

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
        found = processes.run(["pgrep", "-a", "-s", str(self.process.pid), "Xwayland"], "pgrep to list Xwayland",
                              capture_output=True, text=True).stdout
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
        """Finds the drawing area by the first screen: the place whose
        cursor square, title and items are all where the first screen has
        them (a title bar's icon, such as KDE's Breeze draws, has the
        cursor's colour too); true once found."""
        width, height = self.server.size
        data = self.server.image(0, 0, width - 1, height - 1)
        whole = bytes_at(data, width)
        cyan = bytes((CYAN[2], CYAN[1], CYAN[0]))
        at = data.find(cyan)
        while at >= 0:
            if at % 4 == 0:
                x, y = (at // 4) % width, (at // 4) // width
                origin = (x - CURSOR[1][0] * self.scale, y - CURSOR[1][1] * self.scale)
                if self.first_screen_at(whole, origin):
                    self.origin = origin
                    return True
            at = data.find(cyan, at + 1)
        return False

    def first_screen_at(self, whole, origin):
        """Whether the first screen's pattern stands with its drawing area
        at origin, in the screen's pixels whole(x, y)."""
        ox, oy = origin
        s = self.scale
        width, height = self.server.size
        if ox < 0 or oy < 0 or ox + 800 * s > width or oy + 600 * s > height:
            return False
        at = lambda x, y: whole(ox + x * s, oy + y * s)  # noqa: E731
        return (all(self.square_of(at, *CURSOR[1], CYAN)) and self.count_in(at, RED, 270, 70, 530, 105) > 500
                and self.count_in(at, YELLOW, 255, 275, 545, 305) > 500)

    @staticmethod
    def square_of(at, x, y, colour):
        outline = [(x + i, y) for i in range(11)] + [(x + i, y + 10) for i in range(11)]
        outline += [(x, y + i) for i in range(1, 10)] + [(x + 10, y + i) for i in range(1, 10)]
        return (at(px, py) == colour for px, py in outline)

    @staticmethod
    def count_in(at, colour, x0, y0, x1, y1):
        return sum(at(x, y) == colour for y in range(y0, y1 + 1) for x in range(x0, x1 + 1))

    def settle(self):
        """Waits until the drawing area stays where it is, two looks 0.3 s
        apart: a compositor may show a new window growing into its place
        (mutter does)."""
        looks = [(time.monotonic(), self.origin)]

        def settled():
            if not self.locate():
                return False
            if self.origin != looks[-1][1]:
                looks.append((time.monotonic(), self.origin))
            return time.monotonic() - looks[-1][0] >= 0.3
        wait_until(settled, what="the drawing area to stay in its place", every=0.1,
                   found=lambda: "its places %s" % [origin for _, origin in looks])

    def title_bar_shown(self):
        """Whether the window has a title bar above the drawing area: a
        strip of the desktop's own drawing (its title, its buttons), not the
        compositor's plain background."""
        ox, oy = self.origin
        strip = self.server.image(ox, max(0, oy - 20 * self.scale), ox + 800 * self.scale - 1, oy - 1)
        colours = {strip[i:i + 3] for i in range(0, len(strip), 4)}
        return len(colours) > 8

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


def bytes_at(data, width):
    """The pixels of BGRX bytes, width to a row, as a function (x, y) -> (r, g, b)."""
    def at(x, y):
        o = (y * width + x) * 4
        return (data[o + 2], data[o + 1], data[o])
    return at


class NestedGame(Program):
    """The program on the nested compositor, natively or through Xwayland,
    its first screen up and focused."""

    def __init__(self, nested, binary, x11=False):
        self.nested = nested
        nested.focus()
        env = dict(nested.environment(x11), **clock_fixed_at(SEED, binary))
        super().__init__(NestedScreen(nested), [binary], env, start_within=15)
        self.screen.settle()

    def first_screen(self, timeout):
        """Looks where the last program showed it (the compositor places the
        window alike each time): a look at the whole screen is slow at a
        scale of 2."""
        screen = self.screen
        screen.wait_for(lambda: screen.cursor_at(1) if screen.origin is not None else screen.locate(),
                        timeout=timeout, what="the first screen")
