#!/usr/bin/python3
"""The web build's page in Debian's Chromium, headless: opened from its file
and from a web server on 127.0.0.1, keys typed through the browser's
keyboard, the canvas read back from the page.

Usage: web_test.py PAGE LINUX_BINARY DRIVER_FOLDER PICTURE_FOLDER [Scenario ...]
PAGE is the web build's index.html; LINUX_BINARY, the Linux build, whose
first screen the page's must equal (made in the same run, in an Xvfb);
DRIVER_FOLDER holds node_modules/playwright-core; pictures of a failing
scenario go to PICTURE_FOLDER. Each scenario has a browser of its own, so
scenarios run in parallel.
"""
import glob
import os
import sys
import time
import unittest

from PIL import Image

from browser import Browser, Page, WebGame, serve
from papers import ZipPapers
from xwindow import (CYAN, RED, WHITE, YELLOW, Game, ScoreZeroChecks, XServer, right_answer, wait_until,
                     wrong_answer)

PAGE = LINUX_BINARY = DRIVER = PICTURES = None

ICON_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons", "zorvanta-48.rgba")
# Baselines of the thirteen lines of the instructions page.
PAGE_LINES = (50, 125, 150, 175, 225, 250, 300, 325, 350, 375, 425, 450, 500)
# The page's wall clock stands at the beginning of this second: the game
# seeds its stimuli with it.
SEED = 1765800000


def page_url():
    return "file://" + os.path.abspath(PAGE)


def save_rgb(rgb, name, size=(800, 600)):
    path = os.path.join(PICTURES, name + ".png")
    Image.frombytes("RGB", size, rgb).save(path)
    return path


class Scenario(ScoreZeroChecks, unittest.TestCase):
    """A browser of the scenario's own, its page opened from the file with
    the wall clock at SEED, on the first screen."""

    def setUp(self):
        self.browser = Browser(DRIVER)
        self.addCleanup(self.browser.close)
        self.page = Page(self.browser, page_url(), now=SEED * 1000)
        self.game = WebGame(self.page, SEED)

    def tearDown(self):
        page = self.page
        result = self._outcome.result
        if any(test is self for test, _ in result.failures + result.errors):
            page.screenshot(os.path.join(PICTURES, self.id().split(".", 1)[1] + ".png"), 0, 0, 900, 720)
        self.assertEqual(page.errors(), [], "the page reported errors")

    def assert_menu_items(self):
        self.assertGreater(self.page.count(YELLOW, 330, 175, 470, 205), 300)
        self.assertGreater(self.page.count(YELLOW, 255, 275, 545, 305), 500)
        self.assertGreater(self.page.count(YELLOW, 335, 375, 465, 405), 300)


class FirstScreen(Scenario):
    def linux_first_screen(self):
        """The Linux build's first screen, RGB, from its window in an Xvfb."""
        with XServer() as server:
            game = Game(server, LINUX_BINARY)
            try:
                bgrx = server.image(0, 0, 799, 599)
            finally:
                game.stop()
        return bytes(bgrx[i + c] for i in range(0, len(bgrx), 4) for c in (2, 1, 0))

    def test_same_pixels_as_the_linux_build_from_a_file_and_from_a_server(self):
        linux = self.linux_first_screen()
        pages = [("file", self.page)]
        with serve(os.path.dirname(os.path.abspath(PAGE))) as address:
            served = Page(self.browser, address + os.path.basename(PAGE), now=SEED * 1000)
            WebGame(served, SEED)
            pages.append(("server", served))
            for where, page in pages:
                shown = page.rgb()
                if shown != linux:
                    save_rgb(linux, "first-screen-linux")
                    self.fail("the page from the %s differs from the Linux build: %s" % (
                        where, save_rgb(shown, "first-screen-page-" + where)))
        self.page = served

    def test_title_icon_and_size(self):
        page = self.page
        self.assertEqual(page.evaluate("document.title"), "Windows BGI")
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

    def test_twice_the_size_pixel_for_pixel_at_a_device_pixel_ratio_of_two(self):
        shown = self.page.rgb()
        self.page = Page(self.browser, page_url(), now=SEED * 1000, scale=2)
        WebGame(self.page, SEED)
        x, y, width, height = self.page.canvas_box()
        path = os.path.join(PICTURES, "scale-2.png")
        self.page.screenshot(path, x, y, width, height)
        picture = Image.open(path).convert("RGB")
        self.assertEqual(picture.size, (1600, 1200))
        doubled = Image.frombytes("RGB", (800, 600), shown).resize((1600, 1200), Image.NEAREST)
        self.assertEqual(picture.tobytes(), doubled.tobytes(), "not each pixel a 2 x 2 block: " + path)
        os.remove(path)


class MenuKeys(Scenario):
    def test_w_and_s_move_and_clamp_the_cursor(self):
        page = self.page
        for key, item in (("w", 1), ("s", 2), ("s", 3), ("s", 3), ("w", 2), ("w", 1), ("w", 1)):
            page.keys(key)
            wait_until(lambda: page.cursor_at(item), what="the cursor at item %d after %s" % (item, key))

    def test_instructions_page_and_back(self):
        page = self.page
        page.keys("s", "space")
        wait_until(lambda: all(page.count(YELLOW, 100, y - 15, 700, y) > 80 for y in PAGE_LINES),
                   what="the thirteen lines")
        self.assertEqual(page.count(CYAN, 0, 0, 799, 599), 0)
        page.keys("w", "b")
        wait_until(lambda: page.cursor_at(1), what="the menu with the cursor where w left it")
        self.assertEqual(page.count(RED, 0, 0, 799, 599), 0)
        self.assert_menu_items()


class GamePlay(Scenario):
    def test_predicted_stimuli_right_answers_then_a_loss(self):
        page, game = self.page, self.game
        game.open_game()
        scores = [page.image(154, 20, 240, 60)]
        for _ in range(6):  # each stimulus in the box predicted, the score up with each answer
            game.trials(right_answer(game.current))
            wait_until(lambda: page.image(154, 20, 240, 60) != scores[-1], what="the new score")
            scores.append(page.image(154, 20, 240, 60))
        self.assertEqual(len(set(scores)), 7)
        self.assertFalse(game.lost())
        # 1 + (1 + 2 + ... + 6) = 22 points: the 23rd wrong answer in a row loses.
        answers = []
        for _ in range(23):
            answers.append(wrong_answer(game.current))
            game.advance()
        page.keys(*answers[:-1])
        self.assert_still_playing()
        page.keys(answers[-1])
        wait_until(game.lost, what="Ai pierdut.")
        self.assertEqual(page.count(WHITE, 0, 0, 799, 599), 0)
        self.assert_menu_items()


class TimeOut(Scenario):
    def test_a_game_left_alone_ends_at_31_seconds(self):
        page, game = self.page, self.game
        before = page.now()
        game.open_game()
        wait_until(lambda: page.count(CYAN, 150, 75, 650, 106) > 100, timeout=35, what="Ai terminat cu scorul:")
        # From the board's drawing to the end screen's, on the page's clock.
        puts = page.timings()["puts"]
        opened = min(t for t in puts if t > before)
        ended = max(puts)
        self.assertGreaterEqual(ended - opened, 30999)
        self.assertLessEqual(ended - opened, 31300)
        wait_until(lambda: page.cursor_at(1), what="the menu's cursor, drawn last")
        self.assertGreater(page.count(CYAN, 200, 125, 620, 156), 100)  # "Scor: 1 puncte"
        self.assertEqual(page.count(WHITE, 0, 0, 799, 599), 0)


class Ending(Scenario):
    def test_exit_item_ends_the_game_and_the_page_says_so(self):
        page = self.page
        self.assertEqual(page.status(), "")
        page.keys("s", "s", "space")
        wait_until(lambda: "Reload the page to play again" in page.status(), what="the page's ended state")
        self.assertIn("ended", page.status())
        # Nothing runs any more: keys change nothing.
        left = page.image(0, 0, 799, 599)
        page.keys("w", "w", "space")
        time.sleep(0.3)
        self.assertEqual(page.image(0, 0, 799, 599), left)


class TypedKeys(Scenario):
    """At score 0 a key taken for a wrong answer would end the game at once."""

    def test_letters_of_a_romanian_keyboard_a_two_entry_key_and_alt(self):
        page, game = self.page, self.game
        game.open_game()
        game.trials("a")  # "1A" is odd: score 0
        # An arrow is two trials: answer the second of the two stimuli it draws.
        self.skip_to(lambda: right_answer(game.stimuli[game.drawn]) != right_answer(game.stimuli[game.drawn + 1]))
        game.trials("Up", count=2)
        game.trials(right_answer(game.current))
        self.assert_still_playing()
        self.back_to_zero()
        # Anything with Alt is no key at all: the stimulus on the board stays to be answered.
        self.skip_to(lambda: right_answer(game.current) != right_answer(game.following))
        page.keys("Alt+x", "Alt+a", "Alt+f")
        page.keys(right_answer(game.current))
        game.advance()
        self.assert_still_playing()
        self.back_to_zero()
        # The Romanian letters, as a Romanian layout types them: a trial each.
        letters = "\u0103\u00ee\u00e2\u0219\u021b\u0102\u00ce\u00c2\u0218\u021a"
        self.skip_to(lambda: game.decisive_after(len(letters)))
        page.type_letters(letters)
        game.advance(len(letters))
        game.trials(right_answer(game.current))
        self.assert_still_playing()
        self.back_to_zero()
        # And the check itself can fail: a plain wrong answer loses.
        page.keys(wrong_answer(game.current))
        wait_until(game.lost, what="Ai pierdut.")


class KeyStorm(Scenario):
    STORM_KEYS = "xyz123.,"

    def test_five_thousand_keys_none_lost_none_doubled(self):
        page, game = self.page, self.game
        game.open_game()
        game.trials("a")  # "1A" is odd: score 0
        # The stimulus left after the storm takes another answer than its
        # neighbours: a key lost or doubled makes the next answer wrong, and
        # at score 0 that loses the game.
        count = 5000
        while not game.decisive_after(count):
            count += 1
        page.type_letters("".join(self.STORM_KEYS[i % len(self.STORM_KEYS)] for i in range(count)))
        game.advance(count)
        box = game.current[0]
        wait_until(lambda: game.stimulus_shown_in(box), what="the stimulus after the storm")
        page.keys(right_answer(game.current))
        game.advance()
        self.assert_still_playing()


class WebPackage(ZipPapers, unittest.TestCase):
    """The page's zip, made beside the page: the page, FreeType's licence
    and the papers every zip holds."""

    def zip_path(self):
        zips = glob.glob(os.path.join(os.path.dirname(PAGE), "zorvanta-*-web.zip"))
        self.assertEqual(len(zips), 1, zips)
        return zips[0]

    def test_zip_holds_the_page_licences_and_readme(self):
        files = self.assert_papers({"index.html", "FreeType-LICENSE.txt"})
        with open(PAGE, "rb") as page:
            self.assertEqual(files["index.html"], page.read())


def main():
    global PAGE, LINUX_BINARY, DRIVER, PICTURES
    PAGE, LINUX_BINARY, DRIVER, PICTURES = sys.argv[1:5]
    os.makedirs(PICTURES, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[5:])


if __name__ == "__main__":
    main()
