"""The web build's page in a browser from Debian's packages (Chromium,
Firefox ESR or WebKitGTK), for the web tests, the benchmark and the
screenshots.

Browser runs tests/browser/browser.js (node with the drivers npm ci put in a
folder) for one engine and sends it commands; Page is one page of it,
read and typed into as XServer reads and types into an X window; WebGame
is the game on it; serve puts a folder on a web server on 127.0.0.1.
"""
import base64
import contextlib
import functools
import gzip
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import threading

from PIL import Image

import processes
from game_model import Board, musl_rand, wait_until
from screen import Screen
from x11 import XServer

BRIDGE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "browser", "browser.js")
ENGINES = ("chromium", "firefox", "webkit")
# How long the bridge may take to answer a command (the first starts the
# browser), in seconds.
COMMAND_WITHIN = 60.0

# The names of the keys the scenarios press (xdotool's), as the W3C key
# values have them, and the modifiers'.
KEY_NAMES = {"space": " ", "Up": "ArrowUp", "Down": "ArrowDown", "Return": "Enter"}
MODIFIERS = {"shift": "Shift", "ctrl": "Control", "alt": "Alt"}


class Browser:
    """A browser of the engine behind the bridge; modules is the folder
    that holds node_modules with the drivers. WebKitGTK's MiniBrowser
    shows its window on an X server of its own."""

    def __init__(self, modules, engine="chromium"):
        self.engine = engine
        env = dict(os.environ, NODE_PATH=os.path.join(modules, "node_modules"))
        self.server = None
        if engine == "webkit":
            self.server = XServer(size=(1280, 1024)).__enter__()
            env = dict(self.server.environment(), NODE_PATH=env["NODE_PATH"])
        self.process = processes.start(["node", BRIDGE, engine], env=env, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True)
        self.answers = processes.Lines(self.process.stdout)

    def command(self, op, **fields):
        """The bridge's answer to the command, within COMMAND_WITHIN seconds
        (times the slowdown)."""
        self.process.stdin.write(json.dumps(dict(fields, op=op)) + "\n")
        self.process.stdin.flush()
        line = self.answers.next("the browser's driver to answer %s" % op, timeout=COMMAND_WITHIN)
        if line is None:
            raise RuntimeError("the browser's driver ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError("%s: %s" % (op, answer["error"]))
        return answer

    def close(self):
        """Quits the browser, and stops whatever of it is left after 30 s
        (times the slowdown), failing then."""
        try:
            if self.process.poll() is None:
                self.process.stdin.write(json.dumps({"op": "quit"}) + "\n")
                self.process.stdin.close()
                processes.end(self.process, "the browser to quit", timeout=30)
        finally:
            processes.stop(self.process)
            self.process.stdout.close()
            if self.server:
                self.server.__exit__()


class Page(Screen):
    """The game's page, opened at url in a window of width x height CSS
    pixels at the device pixel ratio scale, a touch screen's with touch, in
    a browser profile of its own with profile (Chromium):
    its wall clock fixed at now (ms since 1970) where given and the engine
    can (fixed says whether it did)."""

    def __init__(self, browser, url, now=None, scale=1, width=900, height=720, touch=False, profile=False):
        self.browser = browser
        self.caps_lock = False
        self.scale = scale
        self.fixed = browser.command("open", url=url, now=now, scale=scale, width=width, height=height,
                                     touch=touch, profile=profile)["fixed"]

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
        return self.noted()["puts"][-1] / 1000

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

    def type_letters(self, letters):
        """Each character typed by a key of its own, as a layout that has
        it does, not waiting for one to be taken before the next."""
        self.browser.command("type", text=letters)

    def tap(self, key):
        """A finger on the page's own key that shows the key's name ("space"
        for space), found by what it shows, as a player finds it."""
        self.browser.command("tap", selector='#keys button:text-is("%s")' % key)

    def storm(self, names):
        self.type_letters("".join(names))

    def evaluate(self, expression):
        return self.browser.command("evaluate", expression=expression).get("value")

    def status(self):
        return self.evaluate("document.getElementById('status').textContent")

    def reload(self):
        """The page loaded again, as a new visit."""
        self.browser.command("reload")

    def go(self, url):
        """The page at url in place of this one, in the same browser profile
        (its caches and workers), as a visit from the address bar."""
        self.browser.command("go", url=url)

    def hide(self):
        """Another tab in front of the page's: the page hidden."""
        self.browser.command("hide")

    def show(self):
        """The page's tab in front again."""
        self.browser.command("show")

    def offline(self, on=True):
        """The network cut off for the page and its worker (or back)."""
        self.browser.command("offline", on=on)

    def worker_in_control(self):
        """Whether the page's service worker is active and serves it."""
        return self.evaluate("navigator.serviceWorker.controller !== null"
                             " && navigator.serviceWorker.controller.state === 'activated'")

    def install(self, manifest_id):
        """The page installed as an app and opened: this is its window now."""
        self.browser.command("install", manifestId=manifest_id)

    def devtools(self, method, **params):
        """A command of the DevTools protocol for the page: its result."""
        return self.browser.command("devtools", method=method, params=params)["value"]

    def change_ratio(self, scale):
        """The device pixel ratio changed, as a zoom changes it."""
        self.browser.command("ratio", scale=scale)
        self.scale = scale

    def view_picture(self):
        """What the page drew into the shown canvas, its device pixels, as
        an RGB image."""
        width, height = self.evaluate("[document.getElementById('view').width, document.getElementById('view').height]")
        rgba = base64.b64decode(self.browser.command("pixels", canvas="view", x0=0, y0=0, x1=width - 1,
                                                     y1=height - 1)["data"])
        return Image.frombytes("RGBA", (width, height), rgba).convert("RGB")

    def window_shot(self):
        """What the window shows, at the device's pixels, as an RGB image."""
        png = base64.b64decode(self.browser.command("screenshot")["data"])
        return Image.open(io.BytesIO(png)).convert("RGB")

    def screenshot(self, path, x, y, width, height):
        """The area of the window (CSS pixels) at the device's pixels, as a PNG."""
        s = self.scale
        self.window_shot().crop((round(x * s), round(y * s), round((x + width) * s),
                                 round((y + height) * s))).save(path)

    def box_of(self, element):
        """The element's place on the page: x, y, width, height in CSS pixels."""
        return self.evaluate("(() => { const r = document.getElementById('%s').getBoundingClientRect();"
                             " return [r.x, r.y, r.width, r.height]; })()" % element)

    def canvas_box(self):
        """The shown canvas's place on the page."""
        return self.box_of("view")

    def shown(self):
        """The canvas as the window shows it, at the device's pixels."""
        x, y, width, height = self.canvas_box()
        s = self.scale
        return self.window_shot().crop((round(x * s), round(y * s), round((x + width) * s), round((y + height) * s)))

    def noted(self):
        """What the page noted: when the key presses came and when the
        game's canvas changed (milliseconds of its monotonic clock), how
        many timers it set, and its errors."""
        return self.browser.command("noted")

    def errors(self):
        return self.noted()["errors"]

    def refused(self):
        """What the page's policy refused it: "directive blocked-url" each."""
        return self.noted()["refused"]


class WebGame(Board):
    """A game on the page, which was opened with its wall clock fixed at
    the start of the calendar second seed: every stimulus is known. The
    page has no window to close: the program's end is the page's ended
    state, which says the status."""

    def __init__(self, page, seed):
        self.screen = page
        self.know_stimuli(seed, musl_rand)
        page.wait_for(lambda: page.cursor_at(1), what="the first screen")

    def exit_status(self, timeout=5.0):
        page = self.screen
        wait_until(lambda: page.evaluate("document.body.dataset.status") is not None, timeout=timeout,
                   what="the page's ended state")
        return int(page.evaluate("document.body.dataset.status"))

    def stop(self):
        """The page reports no errors, and its policy refused it nothing."""
        noted = self.screen.noted()
        if noted["errors"] or noted["refused"]:
            raise AssertionError("the page reported errors: %s; its policy refused: %s" % (
                noted["errors"], noted["refused"]))


def open_game(browser, url, seed, **view):
    """The page at url (view: Page's window) with its game on the first
    screen and every stimulus known: its wall clock fixed at the start of
    the second seed, as every engine's driver here fixes it."""
    page = Page(browser, url, now=seed * 1000, **view)
    if not page.fixed:
        raise AssertionError("the page's wall clock could not be fixed, so its stimuli are not known")
    return WebGame(page, seed)


def driver_folder():
    """The folder holding playwright-core for browser/browser.js: the tests' own
    (build/tests/web-driver), installed from the lock file where the tests
    have not run yet."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(root, "build", "tests", "web-driver")
    if not os.path.isdir(os.path.join(folder, "node_modules", "playwright-core")):
        os.makedirs(folder, exist_ok=True)
        for name in ("package.json", "package-lock.json"):
            shutil.copy(os.path.join(root, "tests", "browser", name), folder)
        subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund"], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL)
    return folder


@contextlib.contextmanager
def serve(folder, heard=None, compressed=False):
    """A web server on 127.0.0.1 serving the folder's files as they are, or
    compressed, as hosts serve them; yields its address,
    http://127.0.0.1:<port>/. The path of each request goes to the list
    heard, where given."""
    handler = functools.partial(Gzipping if compressed else Quiet, directory=folder, heard=heard)
    server = QuietServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


class QuietServer(http.server.ThreadingHTTPServer):
    """Says nothing of a browser that went before its answer did."""

    def handle_error(self, request, address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, address)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *arguments, heard=None, **named):
        self.heard = heard
        super().__init__(*arguments, **named)

    def log_message(self, *_):
        pass

    def send_head(self):
        if self.heard is not None:
            self.heard.append(self.path)
        return super().send_head()


def gzipped(data):
    """The bytes as a host sends them compressed: gzip at its usual level."""
    return gzip.compress(data, compresslevel=6, mtime=0)


class Gzipping(Quiet):
    """Sends each file gzipped (at gzip's usual level) to a browser that
    takes it so."""

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().send_head()
        if self.heard is not None:
            self.heard.append(self.path)
        with open(path, "rb") as f:
            body = gzipped(f.read())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)
