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
import subprocess
import threading

from xwindow import Board, Screen, musl_rand, stimuli_for_seed, wait_until

BRIDGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web", "browser.js")

# The names of the keys the shared scenarios press, as Playwright has them.
KEY_NAMES = {"space": "Space", "Up": "ArrowUp", "Down": "ArrowDown"}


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

    def keys(self, *names):
        self.browser.command("keys", names=[KEY_NAMES.get(n, n) for n in names])

    def key_events(self, events):
        """Key presses as a keyboard sends them, not waiting for one to be
        taken before the next: dicts of key, code, text and modifiers."""
        self.browser.command("key_events", events=events)

    def type_letters(self, letters):
        """Each character typed by a key of its own, as a layout that has it does."""
        self.key_events([{"key": c, "text": c} for c in letters])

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

    def now(self):
        """The page's monotonic clock, in milliseconds."""
        return self.evaluate("performance.now()")

    def errors(self):
        return self.browser.command("errors")["errors"]


class WebGame(Board):
    """A game on the page, which was opened with its wall clock fixed at
    the start of the calendar second seed: every stimulus is known."""

    def __init__(self, page, seed):
        self.server = page
        self.stimuli = stimuli_for_seed(seed, 30000, musl_rand)
        self.drawn = 0
        self.current = None
        wait_until(lambda: page.cursor_at(1), what="the first screen")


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
