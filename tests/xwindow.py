"""Helpers for driving the real zorvanta window under a private Xvfb.

Keys go through the X server's XTest extension (xdotool), as a player's
keyboard would; pixels are read back from the X server with XGetImage.
"""
import os
import subprocess
import time

from Xlib import X, display, protocol

CYAN = (0, 128, 128)
BLACK = (0, 0, 0)
YELLOW = (255, 255, 0)
RED = (128, 0, 0)
GREEN = (0, 128, 0)
WHITE = (255, 255, 255)


class XServer:
    """An Xvfb on a free display number, stopped on exit."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.display = display.Display(self.name)
        return self

    def __exit__(self, *_):
        self.display.close()
        self.process.terminate()
        self.process.wait()

    def environment(self):
        env = dict(os.environ, DISPLAY=self.name, LANG="C.UTF-8")
        env.pop("XMODIFIERS", None)
        return env

    def pixels(self, x, y, width, height):
        """The area's pixels as a function (x, y) -> (r, g, b) in screen coordinates."""
        root = self.display.screen().root
        data = root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
        def at(px, py):
            o = ((py - y) * width + (px - x)) * 4
            return (data[o + 2], data[o + 1], data[o])
        return at

    def pixel(self, x, y):
        return self.pixels(x, y, 1, 1)(x, y)

    def square_is(self, x, y, colour):
        """The outline of the 10 x 10 square with its top-left corner at (x, y)."""
        at = self.pixels(x, y, 11, 11)
        outline = [(x + i, y) for i in range(11)] + [(x + i, y + 10) for i in range(11)]
        outline += [(x, y + i) for i in range(1, 10)] + [(x + 10, y + i) for i in range(1, 10)]
        return all(at(px, py) == colour for px, py in outline)

    def count(self, colour, x0, y0, x1, y1):
        at = self.pixels(x0, y0, x1 - x0 + 1, y1 - y0 + 1)
        return sum(at(x, y) == colour for y in range(y0, y1 + 1) for x in range(x0, x1 + 1))

    def find_window(self, title):
        def walk(window):
            for child in window.query_tree().children:
                if child.get_wm_name() == title:
                    return child
                found = walk(child)
                if found:
                    return found
            return None
        return walk(self.display.screen().root)

    def type_keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "0", *keys], env=self.environment(), check=True)

    def request_close(self, window):
        """What a window manager sends when the player clicks the close button."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()


def wait_until(condition, timeout=10.0, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.01)
    raise AssertionError("timed out waiting for " + what)


class Game:
    """The zorvanta binary running on the X server, its first screen up and focused."""

    def __init__(self, server, binary):
        self.server = server
        self.process = subprocess.Popen([binary], env=server.environment(),
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        wait_until(lambda: server.square_is(310, 190, CYAN), what="the first screen")
        self.window = server.find_window("Windows BGI")
        assert self.window is not None, "no window titled Windows BGI"
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        server.display.sync()

    def exit_status(self, timeout=5.0):
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
