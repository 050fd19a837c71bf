"""The web build's page in Debian's Chromium, for the web tests and the
benchmark.

Browser runs tests/web/browser.js (node with playwright-core, from the
folder where npm ci put it) and sends it commands; Page is one page of it,
read and typed into as XServer reads and types into an X window; serve
puts a folder on a web server on 127.0.0.1.
"""
import base64
import contextlib
import functools
import http.server
import json
import os
import shutil
import subprocess
import threading

from game_model import Board, musl_rand, wait_until
from screen import Screen

BRIDGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web", "browser.js")

# The names of the keys the scenarios press (xdotool's), as Playwright has
# them, and its names of the modifiers.
KEY_NAMES = {"space": "Space", "Up": "ArrowUp", "Down": "ArrowDown", "Return": "Enter"}
MODIFIERS = {"shift": "Shift", "ctrl": "Control", "alt": "Alt"}


class Browser:
    """Chromium behind the bridge; modules is the folder that holds
    node_modules/playwright-core."""

    def __init__(self, modules):
        env = dict(os.environ, NODE_PATH=os.path.join(modules, "node_modules"))
        self.process = subprocess.Popen(["node", BRIDGE], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)

    def command(self, op, **fields):
        self.process.stdin.write(json.dumps(dict(fields, op=op)) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the browser's driver ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError("%s: %s" % (op, answer["error"]))
        return answer

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.write(json.dumps({"op": "quit"}) + "\n")
            self.process.stdin.close()
            self.process.wait(timeout=30)
        self.process.stdout.close()


class Page(Screen):
    """The game's page, opened at url: its wall clock fixed at now (ms since
    1970) where given, at the device pixel ratio scale."""

    def __init__(self, browser, url, now=None, scale=1):
        self.browser = browser
        self.caps_lock = False
        browser.command("open", url=url, now=now, scale=scale)

    def image(self, x0, y0, x1, y1):
        """The RGBA bytes of the canvas's area x0..x1 by y0..y1."""
        return base64.b64decode(self.browser.command("pixels", x0=x0, y0=y0, x1=x1, y1=y1)["data"])

    def pixels(self, x0, y0, x1, y1):
        data = self.image(x0, y0, x1, y1)
        width = x1 - x0 + 1

        def at(x, y):
            o = ((y - y0) * width + (x - x0)) * 4
            return (data[o], data[o + 1], data[o + 2])
        return at

    def rgb(self):
        """The whole canvas as RGB bytes."""
        rgba = self.image(0, 0, 799, 599)
        return bytes(b for i, b in enumerate(rgba) if i % 4 != 3)

    def now(self):
        """The page's monotonic clock, in seconds."""
        return self.evaluate("performance.now()") / 1000

    def changed_at(self):
        """The moment the canvas last changed, which the page notes."""
        return self.timings()["puts"][-1] / 1000

    def keys(self, *names):
        """Presses the keys, by xdotool's names. Caps Lock is the keyboard's:
        while it is on, a letter key gives the capital, as it reaches a
        page from any keyboard."""
        presses = []
        for name in names:
            if name == "Caps_Lock":
                self.caps_lock = not self.caps_lock
                continue
            *modifiers, key = name.split("+")
            if self.caps_lock and len(key) == 1 and key.isalpha():
                key = key.swapcase()
            if len(key) == 1 and key.isalpha() and modifiers:
                key = "Key" + key.upper() if "shift" in modifiers else key
            presses.append("+".join([MODIFIERS[m] for m in modifiers] + [KEY_NAMES.get(key, key)]))
        self.browser.command("keys", names=presses)

    def key_events(self, events):
        """Key presses as a keyboard sends them, not waiting for one to be
        taken before the next: dicts of key, code, text and modifiers."""
        self.browser.command("key_events", events=events)

    def type_letters(self, letters):
        """Each character typed by a key of its own, as a layout that has it does."""
        self.key_events([{"key": c, "text": c} for c in letters])

    def storm(self, names):
        self.type_letters("".join(names))

    def evaluate(self, expression):
        return self.browser.command("evaluate", expression=expression)["value"]

    def status(self):
        return self.evaluate("document.getElementById('status').textContent")

    def screenshot(self, path, x, y, width, height):
        self.browser.command("screenshot", path=path, x=x, y=y, width=width, height=height)

    def canvas_box(self):
        """The canvas's place on the page: x, y, width, height in CSS pixels."""
        return self.evaluate("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                             " return [r.x, r.y, r.width, r.height]; })()")

    def timings(self):
        """When the key presses came and when the canvas changed, in
        milliseconds of the page's monotonic clock: {"keys": [...], "puts": [...]}."""
        return self.browser.command("timings")

    def errors(self):
        return self.browser.command("errors")["errors"]


class WebGame(Board):
    """A game on the page, which was opened with its wall clock fixed at
    the start of the calendar second seed: every stimulus is known. The
    page has no window to close: the program's end is the page's ended
    state, which says the status."""

    def __init__(self, page, seed):
        self.screen = page
        self.know_stimuli(seed, musl_rand)
        wait_until(lambda: page.cursor_at(1), what="the first screen")

    def exit_status(self, timeout=5.0):
        page = self.screen
        wait_until(lambda: page.evaluate("document.body.dataset.status") is not None, timeout=timeout,
                   what="the page's ended state")
        return int(page.evaluate("document.body.dataset.status"))

    def stop(self):
        """The page reports no errors."""
        errors = self.screen.errors()
        if errors:
            raise AssertionError("the page reported errors: %s" % errors)


def driver_folder():
    """The folder holding playwright-core for web/browser.js: the tests' own
    (build/tests/web-driver), installed from the lock file where the tests
    have not run yet."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "build", "tests", "web-driver")
    if not os.path.isdir(os.path.join(folder, "node_modules", "playwright-core")):
        os.makedirs(folder, exist_ok=True)
        for name in ("package.json", "package-lock.json"):
            shutil.copy(os.path.join(root, "tests", "web", name), folder)
        subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund"], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL)
    return folder


@contextlib.contextmanager
def serve(folder):
    """A web server on 127.0.0.1 serving the folder's files as they are;
    yields its address, http://127.0.0.1:<port>/."""
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass
