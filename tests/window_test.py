#!/usr/bin/env python3
"""The real program in a real X window: first screen, keys through the X
server, the exit status of "3.Exit" and of a close request."""
import sys
import unittest

from xwindow import BLACK, CYAN, RED, YELLOW, Game, XServer, wait_until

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

    def test_close_request_ends_with_status_zero(self):
        self.server.request_close(self.game.window)
        self.assertEqual(self.game.exit_status(), 0)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
