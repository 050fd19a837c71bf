#!/usr/bin/env python3
"""The real program in a real X window: first screen, keys through the X
server, the exit status of "3.Exit" and of a close request."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

from xwindow import BLACK, CYAN, RED, WHITE, YELLOW, Game, XServer, wait_until

BINARY = None


class RealWindow(unittest.TestCase):
    def setUp(self):
        self.server = XServer().__enter__()
        self.game = Game(self.server, BINARY)

    def tearDown(self):
        self.game.stop()
        self.server.__exit__()

    def test_first_screen_keys_and_exit_status_four(self):
        s = self.server
        geometry = self.game.window.get_geometry()
        self.assertEqual((geometry.width, geometry.height), (800, 600))
        self.assertGreater(s.count(RED, 270, 70, 530, 105), 500)
        self.assertGreater(s.count(YELLOW, 330, 175, 470, 205), 300)
        s.type_keys("s")
        wait_until(lambda: s.square_is(240, 290, CYAN), what="the cursor on 2.Instructiuni")
        self.assertTrue(s.square_is(310, 190, BLACK))
        s.type_keys("s", "s", "w", "s")
        wait_until(lambda: s.square_is(310, 390, CYAN), what="the cursor on 3.Exit")
        s.type_keys("space")
        self.assertEqual(self.game.exit_status(), 4)
        self.assertEqual(self.game.process.stderr.read(), b"")

    def test_a_game_board_answers_and_back(self):
        s = self.server
        s.type_keys("space")
        wait_until(lambda: s.count(WHITE, 250, 150, 450, 150) == 201, what="the board")
        self.assertEqual(s.count(WHITE, 250, 300, 450, 300), 201)
        self.assertEqual(s.count(CYAN, 300, 180, 330, 210), 0)
        def stimuli():
            at = s.pixels(296, 200, 101, 242)
            return [at(x, y) for y in range(200, 442) for x in range(296, 397)]
        opening = stimuli()
        s.type_keys("f")  # "1A": 1 is odd, so f is right and the score 2 appears
        wait_until(lambda: s.count(WHITE, 154, 20, 240, 60) > 20, what="the score")
        # A new stimulus may by chance look like the old one; a few keys cannot all.
        for key in ("x", "x", "x"):
            if stimuli() != opening:
                break
            s.type_keys(key)
            time.sleep(0.05)
        self.assertNotEqual(stimuli(), opening)
        s.type_keys("b")
        wait_until(lambda: s.square_is(310, 190, CYAN), what="the menu after b")
        self.assertEqual(s.count(WHITE, 0, 0, 799, 599), 0)
        self.assertGreater(s.count(YELLOW, 330, 175, 470, 205), 300)

    def test_close_request_ends_with_status_zero(self):
        self.server.request_close(self.game.window)
        self.assertEqual(self.game.exit_status(), 0)


class StartFailures(unittest.TestCase):
    """Without a display or a usable font: one line on standard error, status 1."""

    def run_without(self, env):
        result = subprocess.run([BINARY], env=env, capture_output=True, timeout=10)
        lines = result.stderr.decode().splitlines()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("zorvanta: "), lines)
        return lines[0]

    def test_no_display(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.assertIn("display", self.run_without(env))

    def test_no_usable_font(self):
        with tempfile.NamedTemporaryFile("w", suffix=".conf") as config:
            config.write('<?xml version="1.0"?><fontconfig></fontconfig>')
            config.flush()
            self.assertIn("font", self.run_without(dict(os.environ, FONTCONFIG_FILE=config.name)))


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
