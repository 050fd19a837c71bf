#!/usr/bin/python3
"""The web build's page in Debian's Chromium, Firefox ESR and WebKitGTK:
opened from its file and from a web server on 127.0.0.1, keys typed
through the browser's keyboard (and taps on a phone's screen), the canvas
read back from the page.

Usage: web_test.py PAGE LINUX_BINARY DRIVER_FOLDER PICTURE_FOLDER [Scenario ...]
PAGE is the web build's index.html; LINUX_BINARY, the Linux build, whose
first screen the page's must equal (made in the same run, in an Xvfb);
DRIVER_FOLDER holds the drivers npm installed (tests/browser/package.json);
pictures of a failing scenario go to PICTURE_FOLDER. Each scenario has a
browser of its own, so scenarios run in parallel.
"""
import contextlib
import glob
import json
import os
import re
import shutil
import sys
import tempfile
import unittest
import urllib.parse
from xml.etree import ElementTree

from PIL import Image

import processes
import scenarios
from browser import Browser, Page, WebGame, open_game, serve
from game_model import YELLOW, right_answer, wait_until, wrong_answer
from papers import ICONS, ZipPapers
from screen import each_pixel_a_block, scaled_picture
from x11 import first_screen_of, screens_of

PAGE = LINUX_BINARY = DRIVER = PICTURES = None

ICON_FILE = os.path.join(ICONS, "zorvanta-48.rgba")
METAINFO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "debian",
                        "org.zorvanta.Zorvanta.metainfo.xml")
# The page's wall clock stands at the beginning of this second: the game
# seeds its stimuli with it.
SEED = 1765800000


def page_url():
    return "file://" + os.path.abspath(PAGE)


def origin(url):
    parts = urllib.parse.urlsplit(url)
    return parts.scheme + "://" + parts.netloc


def save_rgb(rgb, name, size=(800, 600)):
    path = os.path.join(PICTURES, name + ".png")
    Image.frombytes("RGB", size, rgb).save(path)
    return path


class Scenario(unittest.TestCase):
    """A scenario in a browser of the engine's own, its page opened from
    the file with the game's seed known (SEED, where the engine can fix the
    page's clock), on the first screen, in a window of view (Page's
    arguments). The page has no window to close."""

    engine = "chromium"
    view = {}
    storm_size = 5000

    def setUp(self):
        self.browser = Browser(DRIVER, self.engine)
        self.addCleanup(self.browser.close)
        self.game = open_game(self.browser, page_url(), SEED, **self.view)
        self.s = self.game.screen

    def tearDown(self):
        result = self._outcome.result
        if any(test is self for test, _ in result.failures + result.errors):
            self.s.window_shot().save(os.path.join(PICTURES, self.id().split(".", 1)[1] + ".png"))
        self.game.stop()

    def type_letters(self, letters):
        self.s.type_letters(letters)

    def storm(self, characters, on_the_way=None):
        self.s.storm(characters)

    def open_served(self, address):
        """The page from the server at address in place of the one open."""
        self.s = self.game.screen = Page(self.browser, address + os.path.basename(PAGE), now=SEED * 1000)
        WebGame(self.s, SEED)


class FirefoxScenario(Scenario):
    engine = "firefox"


class WebKitScenario(Scenario):
    engine = "webkit"


class FirstScreen(scenarios.FirstScreen, Scenario):
    def test_same_pixels_as_the_linux_build_from_a_file_and_from_a_server(self):
        """The game's canvas, and the canvas the page shows (at 800 x 600
        CSS pixels and a ratio of 1, the same pixels), of the page opened
        from its file and then from a server (the one page replaces the
        other: each is read while it is open)."""
        linux = first_screen_of(LINUX_BINARY).tobytes()
        pages = {}

        def read(page, where, protocol):
            self.assertEqual(page.evaluate("location.protocol"), protocol)
            self.assertEqual(page.errors(), [], "the page from the %s reported errors" % where)
            pages[where] = {"canvas": page.rgb(), "view": page.shown().tobytes()}
        read(self.s, "file", "file:")
        with serve(os.path.dirname(os.path.abspath(PAGE))) as address:
            self.open_served(address)
            read(self.s, "server", "http:")
        for where, shown in pages.items():
            for what, picture in shown.items():
                if picture != linux:
                    save_rgb(linux, "first-screen-linux")
                    self.fail("the page's %s from the %s differs from the Linux build: %s" % (
                        what, where, save_rgb(picture, "first-screen-page-%s-%s" % (what, where))))

    def test_the_instructions_page_the_linux_builds_pixels(self):
        linux = screens_of(LINUX_BINARY)[1].tobytes()
        self.s.keys("s", "space")
        self.s.wait_for(self.s.instructions_shown, what="the instructions page")
        canvas = self.s.rgb()
        if canvas != linux:
            save_rgb(linux, "instructions-linux")
            self.fail("the page's canvas differs from the Linux build: %s" % save_rgb(canvas, "instructions-page"))

    def test_the_page_loads_and_connects_to_nothing_beyond_itself(self):
        """Served, the page may fetch from its own server (a search engine's
        audit reads its robots.txt so) and from no other: its policy
        refuses another server, which hears nothing at all."""
        folder = os.path.dirname(os.path.abspath(PAGE))
        here, there = [], []
        with serve(folder, here) as address, serve(folder, there) as elsewhere:
            self.open_served(address)
            # Its own, by a path of its own (WebKit's page comes through a
            # proxy of the driver's, whose origin is the page's).
            urls = ["probe-here", elsewhere + "probe-there"]
            outcomes = self.s.evaluate("""(async () => {
                const outcomes = [];
                for (const url of %s) {
                    try { await fetch(url); outcomes.push('fetched'); } catch (e) { outcomes.push('refused'); }
                }
                return outcomes;
            })()""" % json.dumps(urls))
            self.assertEqual(outcomes, ["fetched", "refused"])
            self.s.wait_for(lambda: len(self.s.refused()) == 1, what="the policy's refusal")
            # Another origin's address may be told as its origin alone.
            refused = self.s.refused()
            self.assertEqual([r.split(" ")[0] for r in refused], ["connect-src"])
            self.assertEqual([origin(r.split(" ")[1]) for r in refused], [origin(urls[1])])
            self.assertEqual(there, [])
            self.assertEqual([path for path in here if "probe" in path], ["/probe-here"])
            self.assertIn("/" + os.path.basename(PAGE), here)
            # The refusal and the missing probe were this test's own (some
            # engines also report them as errors).
            for error in self.s.errors():
                self.assertIn("probe-", error)
            self.s.evaluate("globalThis.__zorvanta.refused.length = globalThis.__zorvanta.errors.length = 0")

    def test_title_icon_size_and_language(self):
        page = self.s
        self.assertEqual(page.evaluate("document.title"), "Windows BGI")
        # The page's own words are English; the game's, on the canvas, Romanian.
        self.assertEqual(page.evaluate("[document.documentElement.lang, document.getElementById('view').lang]"),
                         ["en", "ro"])
        # The favicon, the game's icon, pixel for pixel where it is opaque.
        icon = page.evaluate("""(async () => {
            const image = new Image();
            image.src = document.getElementById('icon').href;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = image.width; canvas.height = image.height;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            return [image.width, image.height, Array.from(context.getImageData(0, 0, image.width, image.height).data)];
        })()""")
        with open(ICON_FILE, "rb") as raw:
            expected = raw.read()
        self.assertEqual(icon[:2], [48, 48])
        opaque = [i for i in range(0, len(expected), 4) if expected[i + 3] == 255]
        self.assertGreater(len(opaque), 1000)
        self.assertEqual([icon[2][i:i + 4] for i in opaque], [list(expected[i:i + 4]) for i in opaque])
        # 800 x 600 on the page, the whole canvas in view without scrolling.
        x, y, width, height = page.canvas_box()
        self.assertEqual((width, height), (800, 600))
        self.assertLessEqual(y + height, 720)

    def test_described_for_search_engines_by_the_metainfo_summary(self):
        summary = ElementTree.parse(METAINFO).getroot().find("summary").text
        self.assertEqual(self.s.evaluate("document.querySelector('meta[name=description]').content"), summary)

    def test_twice_the_size_pixel_for_pixel_at_a_device_pixel_ratio_of_two(self):
        shown = self.s.rgb()
        self.s = self.game.screen = Page(self.browser, page_url(), now=SEED * 1000, scale=2)
        WebGame(self.s, SEED)
        picture = self.s.shown()
        self.assertEqual(picture.size, (1600, 1200))
        blocks, halved = each_pixel_a_block(picture, 2)
        if not (blocks and halved.tobytes() == shown):
            self.fail("not each pixel a 2 x 2 block: " + save_rgb(picture.tobytes(), "scale-2", picture.size))


class Endings(scenarios.Endings, Scenario):
    # A page has no window to close.
    test_closing_the_window_during_a_storm = None
    test_close_request_on_the_menu_ends_with_status_zero = None
    test_close_request_in_a_game_ends_with_status_zero = None

    def test_the_ended_page_says_so_and_takes_no_keys(self):
        page = self.s
        self.assertEqual(page.status(), "")
        page.keys("s", "s", "space")
        self.assertEqual(self.game.exit_status(), 4)
        self.assertEqual(page.status(), "The game has ended. Reload the page to play again.")
        left = page.image(0, 0, 799, 599)
        typed = len(page.noted()["keys"])
        page.keys("w", "w", "space")
        wait_until(lambda: len(page.noted()["keys"]) == typed + 3, what="the page to take the three keys")
        page.assert_for(lambda: page.image(0, 0, 799, 599) == left, 0.3, "the ended page unchanged after the keys")


class StillPage:
    """What a page does while nobody types: nothing it should not."""

    def test_a_still_game_sets_about_one_timer_a_second(self):
        """Counted in the page over three seconds of its clock, waited for
        by animation frames: a driver's look from outside may set timers of
        its own (WebKit's does)."""
        self.game.open_game()
        span, timers = self.s.evaluate("""(async () => {
            const noted = globalThis.__zorvanta, began = performance.now(), before = noted.timers;
            await new Promise((resolve) => {
                const frame = () => performance.now() - began >= 3000 ? resolve() : requestAnimationFrame(frame);
                requestAnimationFrame(frame);
            });
            return [(performance.now() - began) / 1000, noted.timers - before];
        })()""")
        self.assertLessEqual(timers, 2 * span, "%d timers in %.2f s of the page's clock" % (timers, span))

    def test_the_games_keys_do_not_scroll_a_page_taller_than_its_window(self):
        page = self.s
        page.evaluate("(() => { const tall = document.createElement('div'); tall.style.height = '4000px';"
                      " document.body.append(tall); })()")
        page.keys("s", "w", "Up", "Down", "space")
        self.game.screen.wait_for_board()
        page.assert_for(lambda: page.evaluate("[window.scrollX, window.scrollY]") == [0, 0], 0.2,
                        "the page unscrolled after the game's keys")


# In Firefox and WebKit: the first screen, the menu, a predicted game, the
# typed keys, 3.Exit, and a still page.
FIREFOX_AND_WEBKIT = ("FirstScreen", "MenuKeys", "GamePlay", "TypedKeys", "Endings")


class FirefoxFirstScreen(FirstScreen, FirefoxScenario):
    pass


class WebKitFirstScreen(FirstScreen, WebKitScenario):
    # WebKitGTK's driver gives no device pixel ratio but 1.
    test_twice_the_size_pixel_for_pixel_at_a_device_pixel_ratio_of_two = None


class WebKitTypedKeys(scenarios.TypedKeys, WebKitScenario):
    # WebKitGTK's WebDriver cannot always make a key for a letter its
    # keyboard layout lacks (U+0176 fails alone, now and then among others).
    test_latin_letters_are_no_program_keys = None


class FirefoxEndings(Endings, FirefoxScenario):
    pass


class WebKitEndings(Endings, WebKitScenario):
    pass


class StillGame(StillPage, Scenario):
    pass


class FirefoxStillGame(StillPage, FirefoxScenario):
    pass


class WebKitStillGame(StillPage, WebKitScenario):
    pass


# A key press as the page is given it, with Ctrl and Alt held as a system
# reports them with AltGr (Windows does), and AltGr's own state where
# alt_graph: whether the page left the press to the browser.
ALTGR_PRESS = """window.dispatchEvent(new KeyboardEvent('keydown', {
    key: %s, ctrlKey: true, altKey: true, modifierAltGraph: %s, cancelable: true}))"""


class AltGr(Scenario):
    """AltGr held: the key's value is the layout's third level, and the
    browser gives AltGr's state with it. No driver here can hold AltGr
    itself (none gives its state): the page is given the event a browser
    makes for the press."""

    def press(self, key, alt_graph):
        return self.s.evaluate(ALTGR_PRESS % (json.dumps(key), json.dumps(alt_graph)))

    def test_a_character_typed_with_altgr_reaches_the_game(self):
        s = self.s
        # Ctrl+Alt+S, without AltGr: a shortcut, left to the browser; the
        # page takes a press and draws within its event.
        self.assertTrue(self.press("s", False), "the page took Ctrl+Alt+S")
        self.assertTrue(s.cursor_at(1), "the cursor moved by Ctrl+Alt+S")
        # s typed with AltGr: the game's s, the cursor a line down.
        self.assertFalse(self.press("s", True), "the page left s typed with AltGr to the browser")
        s.wait_for(lambda: s.cursor_at(2), what="the cursor on the second item after s typed with AltGr")
        # A Romanian letter of the third level (s with comma below) is the game's too.
        self.assertFalse(self.press("\u0219", True), "the page left s with comma below typed with AltGr to the browser")


class FirefoxAltGr(AltGr, FirefoxScenario):
    pass


class FirefoxHiddenTab(FirefoxScenario):
    """The page's tab hidden behind another during a game, and shown again.
    A browser slows a hidden page's timers down (some hold them until long
    after the page is shown again): here they are held, so that only the
    page's own answer to being shown can draw what came due meanwhile."""

    def test_shown_again_the_page_draws_what_came_due_while_it_was_hidden_at_once(self):
        s = self.s
        self.game.open_game()
        s.evaluate("globalThis.__zorvanta.holding = true")
        s.hide()
        self.assertEqual(s.evaluate("document.visibilityState"), "hidden")
        # A second of the game's clock come due and not drawn.
        drawn = s.noted()["puts"][-1]
        wait_until(lambda: s.evaluate("performance.now()") > drawn + 1500, what="the game's next second come due")
        self.assertEqual(s.noted()["puts"][-1], drawn, "the hidden page drew with its timers held")
        s.show()
        noted = wait_until(lambda: (lambda n: n["shown"] and n)(s.noted()), what="the page told it is shown again")
        put = [t for t in noted["puts"] if t >= noted["shown"][0]]
        s.evaluate("globalThis.__zorvantaRelease()")
        self.assertTrue(put, "nothing drawn when the page was shown again")
        s.wait_for_next_second()


class TapPlay:
    """A touch screen in Chromium's emulation: the page's own keys, a tap
    each, and all of the game on the screen without scrolling."""

    def assert_all_in_view(self):
        page = self.s
        width, height = page.evaluate("[window.innerWidth, window.innerHeight]")
        for element in ("view", "keys"):
            x, y, w, h = page.box_of(element)
            self.assertTrue(x >= 0 and y >= 0 and x + w <= width and y + h <= height, (element, x, y, w, h))
        sizes = page.evaluate("Array.from(document.querySelectorAll('#keys button'),"
                              " b => [b.dataset.key, b.offsetWidth, b.offsetHeight])")
        self.assertEqual(sorted(k for k, _, _ in sizes), sorted(" absfw"))
        for key, w, h in sizes:
            self.assertGreaterEqual(min(w, h), 44, key)
        self.assertTrue(page.evaluate("!document.getElementById('keyboard').hidden"), "no word of the keyboard")

    def tap(self, *keys):
        for key in keys:
            self.s.tap(key)

    def play_a_game_by_taps(self):
        """A game to its end, then 3.Exit, by taps alone."""
        s, game = self.s, self.game
        self.assert_all_in_view()
        # A double tap zooms nothing, a long press opens no menu.
        self.assertEqual(s.evaluate("[getComputedStyle(document.body).touchAction,"
                                    " getComputedStyle(document.querySelector('#keys button')).userSelect]"),
                         ["manipulation", "none"])
        self.assertTrue(s.evaluate("!document.querySelector('#keys button').dispatchEvent("
                                   "new MouseEvent('contextmenu', {bubbles: true, cancelable: true}))"))
        self.tap("space")
        s.wait_for_board()
        game.current = (1, 1, "A")
        scores = [s.image(154, 20, 240, 60)]
        for _ in range(3):  # 2, 4, 7: a tap is one key, the same as a typed one
            self.tap(right_answer(game.current))
            game.advance()
            wait_until(lambda: s.image(154, 20, 240, 60) != scores[-1], what="the new score")
            scores.append(s.image(154, 20, 240, 60))
        # Taken as right answers: at a score of 0 a wrong one loses at once.
        s.wait_for_next_second()
        self.assertFalse(game.lost(), "lost by the taps of three right answers")
        # 7 points: the eighth wrong answer in a row loses.
        for _ in range(7):
            self.tap(wrong_answer(game.current))
            game.advance()
        s.wait_for_next_second()
        self.assertFalse(game.lost(), "lost before the eighth wrong answer")
        self.tap(wrong_answer(game.current))
        s.wait_for(game.lost, what="Ai pierdut. after the eighth wrong answer")
        self.tap("s", "s", "space")
        self.assertEqual(game.exit_status(), 4)


class TouchScenario(TapPlay, Scenario):
    def test_a_game_to_its_end_and_3_exit_by_taps_alone(self):
        self.play_a_game_by_taps()


class Phone(TouchScenario):
    view = dict(width=390, height=844, scale=3, touch=True)

    def test_held_sideways_the_game_and_its_keys_still_fit(self):
        self.s = self.game.screen = Page(self.browser, page_url(), now=SEED * 1000,
                                         **dict(self.view, width=844, height=390))
        WebGame(self.s, SEED)
        self.assert_all_in_view()


class Tablet(TouchScenario):
    view = dict(width=1024, height=768, scale=1, touch=True)


class SmallWindow(Scenario):
    """A window smaller than the canvas: the canvas made smaller to fit,
    whole, and smoothed, so that every line of the board shows."""

    view = dict(width=600, height=400)

    def test_the_whole_canvas_with_every_line(self):
        self.game.open_game()
        x, y, width, height = self.s.canvas_box()
        inner_width, inner_height = self.s.evaluate("[window.innerWidth, window.innerHeight]")
        self.assertTrue(x >= 0 and y >= 0 and x + width <= inner_width and y + height <= inner_height)
        self.assertLess(width, 800)
        self.assert_every_line_shows()

    def assert_every_line_shows(self):
        """The board's lines, each at least a grey one in the picture shown."""
        shown = self.s.shown().convert("L")
        r = shown.size[0] / 800
        for y in (150, 300, 450):
            rows = [max(shown.getpixel((round(x * r), row)) for row in range(int(y * r) - 1, int(y * r) + 2))
                    for x in range(260, 440, 10)]
            self.assertGreater(min(rows), 60, "the line at y %d is gone" % y)
        for x in (250, 450):
            columns = [max(shown.getpixel((column, round(y * r))) for column in range(int(x * r) - 1, int(x * r) + 2))
                       for y in range(160, 440, 10)]
            self.assertGreater(min(columns), 60, "the line at x %d is gone" % x)


class ZoomedOut(SmallWindow):
    """The page zoomed out to 67 %: a device pixel ratio of 0.67."""

    view = dict(scale=0.67)

    def test_the_whole_canvas_with_every_line(self):
        self.game.open_game()
        self.assertEqual(self.s.shown().size, (536, 402))
        self.assert_every_line_shows()


class Scales(Scenario):
    """At any device pixel ratio the page shows the rule's picture at the
    device's pixels, placed on whole ones: 800 x 600 CSS pixels, at a whole
    ratio each pixel a block, else the blocks of the next whole ratio
    smoothed down; and again after the ratio changes."""

    view = dict(width=1600, height=1280, scale=1.25)

    def assert_the_rules_picture(self, scale):
        page = self.s
        size = [round(800 * scale), round(600 * scale)]
        wait_until(lambda: page.evaluate("[window.devicePixelRatio, document.getElementById('view').width,"
                                         " document.getElementById('view').height]") == [scale, *size],
                   what="the view made at the device's pixels at the ratio %s" % scale,
                   found=lambda: page.evaluate("[window.devicePixelRatio, document.getElementById('view').width,"
                                               " document.getElementById('view').height]"))
        x, y, width, height = page.canvas_box()
        self.assertEqual((round(width * scale), round(height * scale)), tuple(size))
        self.assertEqual((x * scale, y * scale), (round(x * scale), round(y * scale)), "not on whole device pixels")
        expected = scaled_picture(Image.frombytes("RGB", (800, 600), page.rgb()), tuple(size)).tobytes()
        wait_until(lambda: page.view_picture().tobytes() == expected, what="the rule's picture at %s" % scale,
                   found=lambda: "another picture: " + save_rgb(page.view_picture().tobytes(), "scale-%s" % scale,
                                                                tuple(size)))

    def test_the_rules_picture_at_each_ratio_and_after_a_change(self):
        self.s.keys("s", "space")  # the instructions page: text, and nothing that changes by itself
        self.s.wait_for(lambda: self.s.count(YELLOW, 100, 485, 700, 500) > 80, what="the instructions")
        self.assert_the_rules_picture(1.25)
        for scale in (1.5, 2):
            self.s.change_ratio(scale)
            self.assert_the_rules_picture(scale)



# The files the page's worker keeps, beside the page in its folder, and the
# folder as served: those and the worker.
APP_FILES = ("index.html", "zorvanta.webmanifest", "zorvanta-192.png", "zorvanta-512.png",
             "zorvanta-maskable-512.png", "zorvanta-apple-touch-180.png")
FOLDER_FILES = APP_FILES + ("sw.js",)
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# What the site's caches hold: {cache: [file names]}.
CACHES = """(async () => {
    const kept = {};
    for (const name of await caches.keys()) {
        const requests = await (await caches.open(name)).keys();
        kept[name] = requests.map((r) => new URL(r.url).pathname.split('/').pop()).sort();
    }
    return kept;
})()"""
# The worker's update check: the new worker's end ('activated', or
# 'redundant' where it could not install).
UPDATE = """(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const outcome = new Promise((done) => registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        const told = () => ['activated', 'redundant'].includes(worker.state) && done(worker.state);
        worker.addEventListener('statechange', told);
        told();
    }, { once: true }));
    await registration.update();
    return await Promise.race([outcome, new Promise((done) => setTimeout(() => done('no new worker in 10 s'), 10000))]);
})()"""


def copy_files(names, source, target):
    for name in names:
        shutil.copy(os.path.join(source, name), target)


class AppScenario(Scenario):
    """The page as an app: served on 127.0.0.1 from a folder of its own (a
    copy of the build's page folder; in each of the site's folders, where
    there are more), opened at the first folder's address, where its
    manifest starts it, in a browser profile of its own (Chromium), with its
    worker in control."""

    folders = ("",)

    def setUp(self):
        self.browser = Browser(DRIVER, self.engine)
        self.addCleanup(self.browser.close)
        self.site = self.enterContext(tempfile.TemporaryDirectory())
        for folder in self.folders:
            os.makedirs(os.path.join(self.site, folder), exist_ok=True)
            copy_files(FOLDER_FILES, os.path.dirname(os.path.abspath(PAGE)), os.path.join(self.site, folder))
        self.folder = os.path.join(self.site, self.folders[0])
        self.server = contextlib.ExitStack()
        self.addCleanup(self.server.close)
        self.site_address = self.server.enter_context(serve(self.site))
        self.address = self.site_address + self.folders[0]
        self.game = open_game(self.browser, self.address, SEED, profile=True, **self.view)
        self.s = self.game.screen
        self.s.wait_for(self.s.worker_in_control, what="the page's worker in control")

    def assert_kept(self, scopes=None):
        """The site's caches, one for each scope (by default the folder of
        the page as it sees itself: WebKit's is the bridge's proxy's), each
        named by its build and its scope and holding the app's files; their
        builds, by scope."""
        kept = self.s.evaluate(CACHES)
        builds = {}
        for name, files in kept.items():
            match = re.fullmatch(r"(zorvanta-[0-9a-f]{16}) (\S+)", name)
            self.assertTrue(match, "a cache named %r" % name)
            self.assertEqual(files, sorted(APP_FILES), name)
            self.assertNotIn(match[2], builds, "two caches for one scope: %s" % kept)
            builds[match[2]] = match[1]
        self.assertEqual(sorted(builds), sorted(scopes or [self.s.evaluate("new URL('./', location.href).href")]),
                         kept)
        return builds

    def visit_offline(self):
        """The server gone (and, where the driver can, the network cut off):
        a new visit shows the first screen as the last did, byte for byte."""
        first = self.s.rgb()
        self.server.close()
        if self.engine == "chromium":
            self.s.offline()
        self.s.reload()
        self.game = WebGame(self.s, SEED)
        offline = self.s.rgb()
        if offline != first:
            self.fail("another first screen offline: " + save_rgb(offline, "offline"))

    def second_build(self):
        """The page built again with a small change (a line in its head),
        in a folder of its own: make_page_folder.py on the linked page."""
        folder = self.enterContext(tempfile.TemporaryDirectory())
        linked = os.path.join(os.path.dirname(os.path.abspath(PAGE)), "packaging", "web", "linked-page.html")
        with open(linked, encoding="utf-8", newline="") as f:
            html = f.read()
        changed = os.path.join(folder, "linked-page.html")
        with open(changed, "w", encoding="utf-8", newline="") as f:
            f.write(html.replace("<head>", '<head>\n<meta name="zorvanta-build" content="second">', 1))
        web = os.path.join(ROOT, "packaging", "web")
        processes.run([sys.executable, os.path.join(web, "make_page_folder.py"), shutil.which("zopfli"), changed,
                       os.path.join(web, "sw.js"), folder] + [os.path.join(self.folder, name) for name in APP_FILES[1:]],
                      "make_page_folder.py to make the new build's folder", check=True)
        return folder


class AppPages:
    """What every engine does with the page as an app."""

    def test_the_worker_keeps_the_page_its_manifest_and_icons_and_it_plays(self):
        self.assert_kept()
        self.s.keys("space")
        self.s.wait_for_board()


class App(AppPages, AppScenario):
    def test_installable_with_its_manifest_and_icons(self):
        s = self.s
        self.assertEqual(s.devtools("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = s.devtools("Page.getAppManifest")
        self.assertEqual((manifest["url"], manifest["errors"]), (self.address + "zorvanta.webmanifest", []))
        fields = json.loads(manifest["data"])
        self.assertEqual({k: fields[k] for k in ("name", "short_name", "start_url", "scope", "display", "orientation",
                                                 "background_color", "theme_color")},
                         {"name": "Zorvanta", "short_name": "Zorvanta", "start_url": "./", "scope": "./",
                          "display": "fullscreen", "orientation": "any", "background_color": "#000000",
                          "theme_color": "#000000"})
        self.assertIn("31-second", fields["description"])
        icons = {(i["sizes"], i["purpose"]): i["src"] for i in fields["icons"]}
        self.assertEqual(sorted(icons), [("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")])
        for (sizes, purpose), src in icons.items():
            with Image.open(os.path.join(self.folder, src)) as icon:
                self.assertEqual("%dx%d" % icon.size, sizes, src)
                if purpose == "maskable":
                    self.assert_maskable(icon.convert("RGBA"))
        touch = s.evaluate("document.querySelector('link[rel=apple-touch-icon]').href")
        with Image.open(os.path.join(self.folder, touch.rsplit("/", 1)[1])) as icon:
            self.assertEqual((icon.size, icon.mode), ((180, 180), "RGB"))

    def test_installed_as_a_player_installs_it_it_opens_and_plays(self):
        """Installed (as the browser's "Install app" does) and opened from
        its entry: the app's window shows the first screen as the tab did,
        with the worker in control, and a game starts. (Headless, Chromium
        opens the app's window as a tab: its display mode cannot be seen
        here.)"""
        s = self.s
        first = s.rgb()
        s.install(self.address)
        self.game = WebGame(s, SEED)
        self.assertEqual(s.evaluate("[location.href, navigator.serviceWorker.controller !== null]"),
                         [self.address, True])
        self.assertEqual(s.rgb(), first)
        s.keys("space")
        s.wait_for_board()

    def assert_maskable(self, icon):
        """Black to every edge, and the drawing within the circle of 80 %
        of the side that a phone's mask keeps."""
        side = icon.size[0]
        pixels = icon.load()
        for x in range(side):
            for y in range(side):
                outside = (x + 0.5 - side / 2) ** 2 + (y + 0.5 - side / 2) ** 2 > (0.4 * side) ** 2
                if outside or x in (0, side - 1) or y in (0, side - 1):
                    self.assertEqual(pixels[x, y], (0, 0, 0, 255), (x, y))

    def test_a_new_build_replaces_the_cache_whole_at_the_next_visit(self):
        s = self.s
        first = self.assert_kept()
        second = self.second_build()
        # Half of it served (its worker, the first build's page): the new
        # worker does not install, and the first build's cache stays whole.
        copy_files(["sw.js"], second, self.folder)
        self.assertEqual(s.evaluate(UPDATE), "redundant")
        self.assertEqual(self.assert_kept(), first)
        # All of it: the new worker's cache replaces the old, whole, and the
        # next visit is the second build.
        copy_files(FOLDER_FILES, second, self.folder)
        self.assertEqual(s.evaluate(UPDATE), "activated")
        self.assertNotEqual(self.assert_kept(), first)
        s.reload()
        self.game = WebGame(s, SEED)
        self.assertEqual(s.evaluate("document.querySelector('meta[name=zorvanta-build]')?.content"), "second")


class TwoCopiesOnOneSite(AppScenario):
    """The game in two folders of one site, one/ and two/, each its own
    worker's scope, both visited: each copy keeps a cache of its own, a
    new build of one replaces that copy's cache alone, and offline both
    copies play."""

    folders = ("one/", "two/")

    def visit(self, folder):
        """A visit to the copy in the folder: its first screen, its worker
        in control."""
        self.s.go(self.site_address + folder)
        self.game = WebGame(self.s, SEED)
        self.s.wait_for(self.s.worker_in_control, what="the worker of %s in control" % folder)

    def test_after_a_new_build_of_one_copy_both_play_offline_each_from_its_own_cache(self):
        one, two = (self.site_address + folder for folder in self.folders)
        self.visit("two/")
        # A new build in two/, taken by its worker.
        second = self.second_build()
        copy_files(FOLDER_FILES, second, os.path.join(self.site, "two/"))
        self.assertEqual(self.s.evaluate(UPDATE), "activated")
        # Offline, each copy shows its own build's first screen and plays.
        self.server.close()
        self.s.offline()
        for folder, build in (("one/", None), ("two/", "second")):
            self.visit(folder)
            self.assertEqual(self.s.evaluate("document.querySelector('meta[name=zorvanta-build]')?.content"),
                             build, folder)
            self.game.open_game()
        # Each from a cache of its own, of its own build.
        builds = self.assert_kept([one, two])
        self.assertNotEqual(builds[one], builds[two])


class AppOnAPhone(TapPlay, AppScenario):
    view = dict(width=390, height=844, scale=3, touch=True)

    def test_offline_a_new_visit_shows_the_first_screen_and_plays_a_game_by_taps(self):
        self.visit_offline()
        self.assertFalse(self.s.evaluate("navigator.onLine"))
        self.play_a_game_by_taps()


class FirefoxApp(AppPages, AppScenario):
    engine = "firefox"

    def test_offline_a_new_visit_shows_the_first_screen_and_plays(self):
        self.visit_offline()
        self.s.keys("space")
        self.s.wait_for_board()


class WebKitApp(AppPages, AppScenario):
    """Offline, WebKit's worker would give the page without the notes the
    bridge's proxy puts in it (it caches the page as served): not tried."""
    engine = "webkit"


scenarios.bind(globals(), Scenario)
scenarios.bind(globals(), FirefoxScenario, "Firefox", FIREFOX_AND_WEBKIT)
scenarios.bind(globals(), WebKitScenario, "WebKit", FIREFOX_AND_WEBKIT)


class WebPackage(ZipPapers, unittest.TestCase):
    """The page's zip, made beside the page: the page's folder, FreeType's
    licence and the papers every zip holds."""

    def zip_path(self):
        zips = glob.glob(os.path.join(os.path.dirname(PAGE), "zorvanta-*-web.zip"))
        self.assertEqual(len(zips), 1, zips)
        return zips[0]

    def test_zip_holds_the_page_folder_licences_and_readme(self):
        files = self.assert_papers(set(FOLDER_FILES) | {"FreeType-LICENSE.txt"})
        for name in FOLDER_FILES:
            with open(os.path.join(os.path.dirname(PAGE), name), "rb") as built:
                self.assertEqual(files[name], built.read(), name)


def main():
    global PAGE, LINUX_BINARY, DRIVER, PICTURES
    if sys.argv[1:] == ["--list"]:
        print("\n".join(scenarios.test_classes(globals())))
        return
    PAGE, LINUX_BINARY, DRIVER, PICTURES = sys.argv[1:5]
    os.makedirs(PICTURES, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[5:])


if __name__ == "__main__":
    main()
