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

import scenarios
from browser import Browser, Page, WebGame, serve
from papers import ZipPapers
from screen import each_pixel_a_block
from x11 import first_screen_of

PAGE = LINUX_BINARY = DRIVER = PICTURES = None

ICON_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons", "zorvanta-48.rgba")
# The page's wall clock stands at the beginning of this second: the game
# seeds its stimuli with it.
SEED = 1765800000


def page_url():
    return "file://" + os.path.abspath(PAGE)


def save_rgb(rgb, name, size=(800, 600)):
    path = os.path.join(PICTURES, name + ".png")
    Image.frombytes("RGB", size, rgb).save(path)
    return path


class Scenario(unittest.TestCase):
    """A scenario in a browser of its own, its page opened from the file
    with the wall clock at SEED, on the first screen. The page has no
    window to close."""

    storm_size = 5000

    def setUp(self):
        self.browser = Browser(DRIVER)
        self.addCleanup(self.browser.close)
        self.s = Page(self.browser, page_url(), now=SEED * 1000)
        self.game = WebGame(self.s, SEED)

    def tearDown(self):
        result = self._outcome.result
        if any(test is self for test, _ in result.failures + result.errors):
            self.s.screenshot(os.path.join(PICTURES, self.id().split(".", 1)[1] + ".png"), 0, 0, 900, 720)
        self.game.stop()

    def type_letters(self, letters):
        self.s.type_letters(letters)

    def storm(self, characters, on_the_way=None):
        self.s.storm(characters)


class FirstScreen(scenarios.FirstScreen, Scenario):
    def test_same_pixels_as_the_linux_build_from_a_file_and_from_a_server(self):
        linux = first_screen_of(LINUX_BINARY).tobytes()
        pages = [("file", self.s)]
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
        self.s = self.game.screen = served

    def test_title_icon_and_size(self):
        page = self.s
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
        shown = self.s.rgb()
        self.s = self.game.screen = Page(self.browser, page_url(), now=SEED * 1000, scale=2)
        WebGame(self.s, SEED)
        x, y, width, height = self.s.canvas_box()
        path = os.path.join(PICTURES, "scale-2.png")
        self.s.screenshot(path, x, y, width, height)
        picture = Image.open(path).convert("RGB")
        self.assertEqual(picture.size, (1600, 1200))
        blocks, halved = each_pixel_a_block(picture, 2)
        self.assertTrue(blocks and halved.tobytes() == shown, "not each pixel a 2 x 2 block: " + path)
        os.remove(path)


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
        page.keys("w", "w", "space")
        time.sleep(0.3)
        self.assertEqual(page.image(0, 0, 799, 599), left)


scenarios.bind(globals(), Scenario)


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
    if sys.argv[1:] == ["--list"]:
        print("\n".join(scenarios.test_classes(globals())))
        return
    PAGE, LINUX_BINARY, DRIVER, PICTURES = sys.argv[1:5]
    os.makedirs(PICTURES, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[5:])


if __name__ == "__main__":
    main()
