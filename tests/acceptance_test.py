#!/usr/bin/python3
"""Acceptance scenarios: the real zorvanta binary in a real X server, keys
typed through the server, the screen read back from it, and the exit status.

Usage: acceptance_test.py ZORVANTA_BINARY [Scenario ...]
Each scenario class starts its own Xvfb, so scenarios can run in parallel.
"""
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from unittest import mock

from PIL import Image
from Xlib import X, Xatom, display, error

from nested import Nested, NestedGame
from sway import Sway, SwayGame
from xwindow import (BLACK, CURSOR, CYAN, GREEN, RED, STIMULUS_AREA, WHITE, YELLOW, Game, ScoreZeroChecks,
                     XServer, right_answer, wait_for_board, wait_until, wrong_answer)

BINARY = None

# How long a closed window may take to end the program: one second, times
# the slowdown of a sanitizer build, which the test command passes in.
CLOSE_WITHIN = 1.0 * float(os.environ.get("ZORVANTA_SLOWDOWN", "1"))

# What desktops know the program by: its desktop entry's name.
APP_ID = "org.zorvanta.Zorvanta"
FACE_FILE = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"
ICON_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons", "zorvanta-48.rgba")

# Baselines of the thirteen lines of the instructions page.
PAGE_LINES = (50, 125, 150, 175, 225, 250, 300, 325, 350, 375, 425, 450, 500)


class Scenario(unittest.TestCase):
    # A window manager to run on the server first, or none.
    window_manager = None

    def setUp(self):
        self.server = self.open_server()
        if self.window_manager:
            self.start_window_manager()
        self.prepare_keyboard()
        self.game = self.start_game()
        self.addCleanup(self.game.stop)
        self.s = self.server

    def open_server(self):
        """A server of the scenario's own."""
        server = XServer().__enter__()
        self.addCleanup(server.__exit__)
        return server

    def start_game(self):
        return Game(self.server, BINARY)

    def start_window_manager(self):
        manager = self.server.start_window_manager(self.window_manager())
        self.addCleanup(manager.wait)
        self.addCleanup(manager.terminate)

    def prepare_keyboard(self):
        """Changes the server's keymap before the program starts."""

    def request_close(self):
        """What the window manager sends when the player clicks the close button."""
        self.s.request_close(self.game.window)

    def assert_menu_items(self):
        self.assertGreater(self.s.count(YELLOW, 330, 175, 470, 205), 300)
        self.assertGreater(self.s.count(YELLOW, 255, 275, 545, 305), 500)
        self.assertGreater(self.s.count(YELLOW, 335, 375, 465, 405), 300)

    def assert_centred_hints(self):
        self.assertGreater(self.s.count(GREEN, 20, 501, 180, 524), 100)    # "w - sus" about x 100
        self.assertGreater(self.s.count(GREEN, 530, 536, 700, 566), 100)   # "b - back" about x 615
        self.assertEqual(self.s.count(GREEN, 0, 568, 799, 599), 0)


class FirstScreen(Scenario):
    def test_title_items_hints_and_cursor(self):
        s = self.s
        geometry = self.game.window.get_geometry()
        self.assertEqual((geometry.width, geometry.height), (800, 600))
        self.assertTrue(s.cursor_at(1))
        self.assertEqual(s.count(CYAN, 0, 0, 799, 599), 40)
        self.assertGreater(s.count(RED, 270, 70, 530, 105), 500)
        self.assert_menu_items()
        # The hints at their start-up places, top-left corners (15, 525) and (430, 525).
        self.assertGreater(s.count(GREEN, 15, 567, 170, 590), 100)
        self.assertGreater(s.count(GREEN, 430, 567, 620, 590), 100)
        self.assertEqual(s.count(GREEN, 0, 500, 799, 524), 0)
        self.assertEqual(s.count(GREEN, 0, 0, 14, 599), 0)
        # Black between the lines too, where nothing has been drawn.
        for top, bottom in ((0, 60), (110, 170), (210, 270), (310, 370), (410, 520)):
            self.assertEqual(s.count(BLACK, 0, top, 799, bottom), 800 * (bottom - top + 1), (top, bottom))


    def test_window_carries_the_programs_id_and_icon(self):
        window, display = self.game.window, self.s.display
        self.assertEqual(window.get_wm_class(), (APP_ID, APP_ID))
        self.assertEqual(window.get_wm_name(), "Windows BGI")
        icon = window.get_full_property(display.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        self.assertIsNotNone(icon, "no _NET_WM_ICON")
        with open(ICON_FILE, "rb") as raw:
            rgba = raw.read()
        argb = [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2] for i in range(0, len(rgba), 4)]
        self.assertEqual(list(icon.value), [48, 48] + argb)


class MenuKeys(Scenario):
    def test_w_and_s_move_and_clamp_the_cursor(self):
        s = self.s
        for key, item in (("w", 1), ("s", 2), ("s", 3), ("s", 3), ("w", 2), ("w", 1), ("w", 1)):
            s.keys(key)
            wait_until(lambda: s.cursor_at(item), what="the cursor at item %d after %s" % (item, key))

    def test_b_removes_the_title_and_centres_the_hints(self):
        s = self.s
        s.keys("s", "b")
        wait_until(lambda: s.count(RED, 0, 0, 799, 599) == 0, what="the title to go")
        wait_until(lambda: s.cursor_at(2), what="the cursor kept")
        self.assert_menu_items()
        self.assert_centred_hints()


class InstructionsPage(Scenario):
    def page_is_shown(self):
        return all(self.s.count(YELLOW, 100, y - 15, 700, y) > 80 for y in PAGE_LINES)

    def test_page_keys_and_back(self):
        s = self.s
        s.keys("s", "space")
        wait_until(self.page_is_shown, what="the thirteen lines")
        self.assertEqual(s.count(CYAN, 0, 0, 799, 599), 0)
        self.assertEqual(s.count(YELLOW, 0, 510, 799, 599), 0)
        clean_page = s.image(0, 0, 799, 599)
        s.keys("x", "w")  # black squares over the page at items 2, then 1 ...
        wait_until(lambda: s.square_is(*CURSOR[2], BLACK), what="the black square of item 2")
        self.assertNotEqual(s.image(0, 0, 799, 599), clean_page)
        self.assertEqual(s.count(CYAN, 0, 0, 799, 599), 0)
        s.keys("s", "space")  # ... and back to item 2: space draws the page again
        wait_until(lambda: s.image(0, 0, 799, 599) == clean_page, what="the page without the squares")
        s.keys("w", "b")
        wait_until(lambda: s.cursor_at(1), what="the menu with the cursor where w left it")
        self.assertEqual(s.count(RED, 0, 0, 799, 599), 0)
        self.assert_menu_items()
        self.assert_centred_hints()


class GamePlay(Scenario):
    def test_board_stimulus_score_and_back(self):
        s, game = self.s, self.game
        game.open_game()
        # The two boxes, outlines exact, sharing the line y = 300.
        for y in (150, 300, 450):
            self.assertEqual(s.count(WHITE, 250, y, 450, y), 201)
        for x in (250, 450):
            self.assertEqual(s.count(WHITE, x, 151, x, 449), 299)
        self.assertTrue(game.stimulus_shown_in(1))
        self.assertEqual(s.count(CYAN, 0, 0, 799, 599), 0)
        self.assertEqual(s.count(WHITE, 154, 20, 240, 60), 0)  # no score before the first answer
        scores = [s.image(154, 20, 240, 60)]
        for _ in range(4):  # 2, 4, 7, 11: the number changes with each answer
            game.trials(right_answer(game.current))
            wait_until(lambda: s.image(154, 20, 240, 60) != scores[-1], what="the new score")
            scores.append(s.image(154, 20, 240, 60))
        self.assertEqual(len(set(scores)), 5)
        for y in (150, 300, 450):
            self.assertEqual(s.count(WHITE, 250, y, 450, y), 201)
        s.keys("b")
        wait_until(lambda: s.cursor_at(1), what="the menu after b")
        self.assertEqual(s.count(WHITE, 0, 0, 799, 599), 0)
        self.assertEqual(s.count(CYAN, 0, 0, 799, 599), 40)
        self.assert_menu_items()
        self.assert_centred_hints()


class Loss(Scenario):
    def test_two_wrong_answers_lose_the_game(self):
        s, game = self.s, self.game
        game.open_game()
        game.trials("a")  # "1A": 1 is odd
        self.assertFalse(game.lost())
        s.keys(wrong_answer(game.current))
        wait_until(game.lost, what="Ai pierdut.")
        self.assertEqual(s.count(WHITE, 0, 0, 799, 599), 0)
        self.assert_menu_items()


class TimeOut(Scenario):
    def test_a_game_left_alone_ends_at_31_seconds(self):
        s, game = self.s, self.game
        opened = game.open_game()
        wait_until(lambda: s.count(CYAN, 150, 75, 650, 106) > 100, timeout=35, what="Ai terminat cu scorul:")
        ended = time.monotonic()
        self.assertGreaterEqual(ended - opened, 30.9)
        self.assertLessEqual(ended - opened, 31.2)
        wait_until(lambda: s.cursor_at(1), what="the menu's cursor, drawn last")
        self.assertGreater(s.count(CYAN, 200, 125, 620, 156), 100)  # "Scor: 1 puncte"
        self.assertEqual(s.count(WHITE, 0, 0, 799, 599), 0)
        self.assert_menu_items()


# The Romanian (standard) layout's letters, on the keys it puts them.
ROMANIAN_KEYS = {"\u0103": 34, "\u00ee": 35, "\u00e2": 51, "\u0219": 47, "\u021b": 48}
# Every letter of Latin-1 and Latin Extended-A (among them U+0161, U+0173
# and U+0177, whose low bytes are 'a', 's' and 'w'), and the comma-below
# letters.
LATIN_LETTERS = [chr(cp) for cp in list(range(0xC0, 0x180)) + list(range(0x218, 0x21C)) if cp not in (0xD7, 0xF7)]


class TypedKeys(ScoreZeroChecks, Scenario):
    """At score 0 a key taken for a wrong answer would end the game at once."""

    def prepare_keyboard(self):
        s = self.server
        self.romanian = {}
        for letter, keycode in ROMANIAN_KEYS.items():
            self.romanian.update(s.bind_letters([keycode], [letter, letter.upper()]))
        self.latin = s.bind_letters(s.spare_keycodes(), LATIN_LETTERS)

    def test_keys_as_a_player_types_them(self):
        s, game = self.s, self.game
        game.open_game()
        game.trials("a")  # "1A" is odd: score 0
        # Shift and Caps Lock letters are other keys: trials, not answers.
        self.skip_to(lambda: wrong_answer(game.current) == "a")
        game.trials("shift+a")
        self.assert_still_playing()
        self.skip_to(lambda: wrong_answer(game.current) == "f")
        s.keys("Caps_Lock")
        game.trials("f")
        s.keys("Caps_Lock")
        self.assert_still_playing()
        # An arrow is two trials: answer the second of the two stimuli it draws.
        self.skip_to(lambda: right_answer(game.stimuli[game.drawn]) != right_answer(game.stimuli[game.drawn + 1]))
        game.trials("Up", count=2)
        game.trials(right_answer(game.current))
        self.assert_still_playing()
        self.back_to_zero()
        # Anything with Alt is no key at all: the stimulus on the board stays to be answered.
        self.skip_to(lambda: right_answer(game.current) != right_answer(game.following))
        s.keys("alt+x", "alt+a", "alt+f")
        s.keys(right_answer(game.current))
        game.advance()
        self.assert_still_playing()
        self.back_to_zero()
        # The Romanian letters typed on their keys are trials, one a letter.
        letters = list(self.romanian)
        self.skip_to(lambda: game.decisive_after(len(letters)))
        s.press_placed(self.romanian, letters)
        game.advance(len(letters))
        game.trials(right_answer(game.current))
        self.assert_still_playing()
        self.back_to_zero()
        # And the check itself can fail: a plain wrong answer loses.
        s.keys(wrong_answer(game.current))
        wait_until(game.lost, what="Ai pierdut.")

    def test_latin_letters_are_no_program_keys(self):
        s, game = self.s, self.game
        # On the menu none of them moves the cursor, clears or opens anything.
        s.press_placed(self.latin, LATIN_LETTERS)
        s.keys("s")
        wait_until(lambda: s.cursor_at(2), what="the cursor at item 2 after one s")
        time.sleep(0.05)
        self.assertTrue(s.cursor_at(2))
        self.assertGreater(s.count(RED, 270, 70, 530, 105), 500)  # the title: no b, no space
        # In a game each of them is exactly one trial, and none an answer or b.
        s.keys("w")
        game.open_game()
        game.trials("a")  # score 0
        self.skip_to(lambda: game.decisive_after(len(LATIN_LETTERS)))
        s.press_placed(self.latin, LATIN_LETTERS)
        game.advance(len(LATIN_LETTERS))
        game.trials(right_answer(game.current))
        self.assert_still_playing()


class KeyStorms(Scenario):
    # Other keys in a game, and no keys on the menu either.
    STORM_KEYS = ("x", "y", "z", "1", "2", "3", "period", "comma")

    def test_twenty_thousand_keys_none_lost_none_doubled(self):
        s, game = self.s, self.game
        opened = game.open_game()
        game.trials("a")  # "1A" is odd: score 0
        # The stimulus left after the storm takes another answer than the two
        # before it and the two after it: a storm one or two keys short or long
        # makes the first answer wrong, and at score 0 that loses the game.
        count = 20000
        while not game.decisive_after(count):
            count += 1
        s.storm([self.STORM_KEYS[i % len(self.STORM_KEYS)] for i in range(count)])
        game.advance(count)
        # Five right answers in a row, then the game runs out its time.
        answers = []
        for _ in range(5):
            answers.append(right_answer(game.current))
            game.advance()
        s.keys(*answers)
        wait_until(lambda: s.count(CYAN, 150, 75, 650, 106) > 100, timeout=45, what="the end of the game")
        wait_until(lambda: s.cursor_at(1), what="the menu's cursor, drawn last")
        self.assertGreater(s.count(CYAN, 150, 75, 270, 106), 50, "lost: a key of the storm was lost or doubled")
        self.assertGreater(time.monotonic() - opened, 30.9)
        # "Scor: 15 puncte": two digits, so the storm and the answers were all
        # taken in the game, before its time ran out.
        self.assertGreater(s.count(CYAN, 350, 128, 366, 156), 5, "the game ended before the answers")


class Endings(Scenario):
    def test_exit_item_ends_with_status_four(self):
        self.s.keys("s", "s", "space")
        self.assertEqual(self.game.exit_status(), 4)

    def test_closing_the_window_during_a_storm(self):
        s, game = self.s, self.game
        s.storm(["w", "s"] * 5000, on_the_way=lambda: s.request_close(game.window))
        self.assertEqual(game.exit_status(timeout=CLOSE_WITHIN), 0)

    def test_close_request_on_the_menu_ends_with_status_zero(self):
        self.s.request_close(self.game.window)
        self.assertEqual(self.game.exit_status(timeout=CLOSE_WITHIN), 0)

    def test_close_request_in_a_game_ends_with_status_zero(self):
        self.game.open_game()
        self.game.trials("x", "x")
        self.s.request_close(self.game.window)
        self.assertEqual(self.game.exit_status(timeout=CLOSE_WITHIN), 0)


class DesktopRound:
    """What a player does first on any desktop: the first screen, the menu
    keys, a game with decisive answers, 3.Exit with status 4, and a close
    request with status 0."""

    def test_menu_keys_and_exit(self):
        s = self.s
        self.assert_menu_items()
        s.keys("s")
        wait_until(lambda: s.cursor_at(2), what="the cursor on item 2")
        s.keys("w")
        wait_until(lambda: s.cursor_at(1), what="the cursor on item 1")
        s.keys("s", "s", "space")
        self.assertEqual(self.game.exit_status(timeout=CLOSE_WITHIN), 4)

    def test_game_with_decisive_answers_and_close(self):
        s, game = self.s, self.game
        game.open_game()
        scores = [s.image(154, 20, 240, 60)]
        for _ in range(3):  # a key lost or taken twice would change what follows
            game.trials(right_answer(game.current))
            wait_until(lambda: s.image(154, 20, 240, 60) != scores[-1], what="the new score")
            scores.append(s.image(154, 20, 240, 60))
        self.assertFalse(game.lost())
        self.request_close()
        self.assertEqual(game.exit_status(timeout=CLOSE_WITHIN), 0)


class UnderOpenbox(DesktopRound, Scenario):
    """A stacking window manager: it frames the window and places it."""

    @staticmethod
    def window_manager():
        return ["openbox", "--sm-disable"]


class UnderI3(DesktopRound, Scenario):
    """A tiling window manager: the window fills the screen (i3 floats a
    window of fixed size unless told to tile every window)."""

    def window_manager(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", folder]))
        config = os.path.join(folder, "config")
        with open(config, "w") as f:
            f.write("# i3 config file (v4)\nfont pango:monospace 8\ndefault_border pixel 2\n"
                    "for_window [class=\".*\"] floating disable\n")
        return ["i3", "-c", config]


def state_desktop_scale(server, dpi):
    """Writes Xft.dpi into the X server's resource database, as GNOME's and
    KDE's settings do on a scaled desktop."""
    d = server.display
    d.screen().root.change_property(d.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8, b"Xft.dpi:\t%s\n" % dpi)
    d.sync()


class StatedScale(unittest.TestCase):
    """On X11 the window is as many times the canvas's size as the whole
    part of the scale that Xft.dpi states, where that still fits the
    screen, each pixel of the first screen a block of that many pixels
    square."""

    def test_window_size_by_stated_scale_and_screen(self):
        cases = (((2048, 1536), None, 1), ((2048, 1536), b"192", 2), ((2048, 1536), b"240", 2),
                 ((2048, 1536), b"144", 1), ((1024, 768), b"192", 1), ((2600, 1900), b"288", 3))
        first_screen = None
        for size, dpi, scale in cases:
            with self.subTest(size=size, dpi=dpi), XServer(size=size) as server:
                if dpi:
                    state_desktop_scale(server, dpi)
                server.scale = scale
                game = Game(server, BINARY)
                try:
                    geometry = game.window.get_geometry()
                    self.assertEqual((geometry.width, geometry.height), (800 * scale, 600 * scale))
                    shown = Image.frombytes("RGB", (800 * scale, 600 * scale), server.image(0, 0, 799, 599),
                                            "raw", "BGRX")
                    picture = shown.resize((800, 600), Image.NEAREST)
                    self.assertEqual(shown.tobytes(), picture.resize(shown.size, Image.NEAREST).tobytes())
                    first_screen = first_screen or picture.tobytes()
                    self.assertEqual(picture.tobytes(), first_screen)
                finally:
                    game.stop()


class StatedScaleRound(DesktopRound, Scenario):
    """The desktop round at the scale of 2 that a desktop's Xft.dpi of 192
    states."""

    def open_server(self):
        server = XServer(size=(2048, 1536)).__enter__()
        self.addCleanup(server.__exit__)
        state_desktop_scale(server, b"192")
        server.scale = 2
        return server


class WaylandRound:
    """The desktop round on sway: the program on Wayland itself, or on X11
    through Xwayland, at the output's scale. Each scenario types its keys in
    one wtype run."""

    x11 = False
    both = False
    scale = 1

    def setUp(self):
        self.sway = Sway(self.scale).__enter__()
        self.addCleanup(self.sway.__exit__)
        self.game = SwayGame(self.sway, BINARY, x11=self.x11, both=self.both)
        self.addCleanup(self.game.stop)

    def test_menu_keys_and_exit(self):
        game = self.game
        game.type("s", 1500, "w", 1500, "ss ")
        wait_until(lambda: game.cursor_at(2), timeout=2.4, what="the cursor on item 2")
        wait_until(lambda: game.cursor_at(1), timeout=2.9, what="the cursor on item 1")
        self.assertEqual(game.exit_status(timeout=5), 4)

    def test_decisive_game_and_close(self):
        game = self.game
        first, second, third = game.stimuli[:3]
        # "1A" wrongly (1 -> 0), the next rightly (0 -> 1), then wrongly
        # twice (1 -> 0 -> below zero): a key lost or taken twice would
        # end the game elsewhere.
        game.type(" ", 1000, "a", 300, right_answer(first), 300, wrong_answer(second), 2500, wrong_answer(third))
        wait_for_board(game.look, timeout=4)
        time.sleep(1.8)  # within the long pause: the score is 0, the game runs
        self.assertFalse(game.lost())
        wait_until(game.lost, timeout=5, what="the loss after the last key")
        kill = "[app_id=%s] kill" if not self.x11 else "[class=%s] kill"
        self.sway.run(["swaymsg", kill % "org.zorvanta.Zorvanta"])
        self.assertEqual(game.exit_status(timeout=CLOSE_WITHIN), 0)


class NativeWayland(WaylandRound, unittest.TestCase):
    """Wayland alone: the window shows, keys arrive, the compositor's close
    request ends the program with status 0; the compositor gone is a lost
    display."""

    lost_line = "zorvanta: the connection to the Wayland compositor was lost"
    stop_signal = 9

    def test_compositor_killed(self):
        self.sway.process.kill()
        status, lines = self.game.ending(timeout=CLOSE_WITHIN)
        self.assertEqual((status, lines), (1, [self.lost_line]))


class Xwayland(WaylandRound, unittest.TestCase):
    """On X11 through Xwayland: the compositor gone takes Xwayland with it,
    whatever X errors come first."""

    x11 = True
    lost_line = "zorvanta: the connection to the display was lost"
    test_compositor_killed = NativeWayland.test_compositor_killed


class ScaledRound(WaylandRound):
    """At a scale of 2 the drawing area has 1600 x 1200 pixels, each pixel
    of the picture a 2 x 2 block, never smoothed."""

    scale = 2

    def test_twice_the_size_pixel_for_pixel(self):
        pixels = self.game.pixels()
        self.assertEqual(pixels.size, (1600, 1200))
        self.assertEqual(pixels.tobytes(), self.game.picture().resize((1600, 1200), Image.NEAREST).tobytes())
        self.assertTrue(self.game.cursor_at(1))


class ScaledWayland(ScaledRound, unittest.TestCase):
    """Offered Wayland and X11, at a scale above 1 the game takes Wayland
    (its window, found by its app id, is a Wayland one) and draws at the
    output's scale."""

    both = True


class ScaledXwayland(ScaledRound, unittest.TestCase):
    """X11 alone through Xwayland: the compositor doubles the window."""

    x11 = True


class NestedRound(DesktopRound):
    """The desktop round on GNOME's compositor (mutter) or KDE's (KWin),
    nested in an Xvfb, at a scale, with the program on Wayland itself or on
    X11 through the compositor's Xwayland. The close request is the
    desktops' Alt+F4."""

    kind = "mutter"
    scale = 1
    x11 = False

    def setUp(self):
        self.nested = Nested(self.kind, self.scale).__enter__()
        self.addCleanup(self.nested.__exit__)
        self.game = NestedGame(self.nested, BINARY, x11=self.x11)
        self.addCleanup(self.game.stop)
        self.s = self.game.server

    def request_close(self):
        self.s.keys("alt+F4")

    def test_each_pixel_a_block_of_the_scale(self):
        s = self.scale
        shown = Image.frombytes("RGB", (800 * s, 600 * s), self.s.image(0, 0, 799, 599), "raw", "BGRX")
        picture = shown.resize((800, 600), Image.NEAREST)
        self.assertEqual(shown.tobytes(), picture.resize((800 * s, 600 * s), Image.NEAREST).tobytes())
        self.assertTrue(self.s.cursor_at(1))
        self.assert_menu_items()


class MutterWayland(NestedRound, Scenario):
    """GNOME's compositor gone under the game is a lost display."""

    lost_line = "zorvanta: the connection to the Wayland compositor was lost"
    stop_signal = 9

    def test_compositor_killed(self):
        self.nested.stop(signal=self.stop_signal)
        status, lines = self.game.ending(timeout=CLOSE_WITHIN)
        self.assertEqual((status, lines), (1, [self.lost_line]))


class MutterWaylandScaled(NestedRound, Scenario):
    scale = 2


class MutterXwayland(NestedRound, Scenario):
    """GNOME's compositor gone takes its Xwayland with it: the lost
    connection is the cause, whatever X errors come first."""

    x11 = True
    lost_line = "zorvanta: the connection to the display was lost"
    stop_signal = 15  # stopping in order: it first tears down the windows
    test_compositor_killed = MutterWayland.test_compositor_killed


class KWinWayland(NestedRound, Scenario):
    kind = "kwin"


class KWinWaylandScaled(NestedRound, Scenario):
    kind = "kwin"
    scale = 2


class KWinXwayland(NestedRound, Scenario):
    kind = "kwin"
    x11 = True


class KWinXwaylandScaled(NestedRound, Scenario):
    """KWin doubles an X11 window at a scale of 2."""

    kind = "kwin"
    scale = 2
    x11 = True


class Resizing(Scenario):
    """Window managers give the window other sizes (tiling ones always do):
    the picture stays at the top left, black around it, and is whole again
    right after every change."""

    def screen(self, width, height):
        return Image.frombytes("RGB", (width, height), self.s.image(0, 0, width - 1, height - 1), "raw", "BGRX")

    def test_smaller_and_larger_sizes(self):
        picture = self.screen(800, 600)
        for width, height in ((400, 300), (1000, 700), (300, 650), (900, 500), (800, 600)):
            self.game.window.configure(width=width, height=height)
            self.s.display.sync()
            expected = Image.new("RGB", (width, height))
            expected.paste(picture.crop((0, 0, min(width, 800), min(height, 600))))
            wait_until(lambda: self.screen(width, height).tobytes() == expected.tobytes(),
                       what="the picture in a window of %d x %d" % (width, height))
        self.s.keys("s")
        wait_until(lambda: self.s.cursor_at(2), what="the cursor moved")
        self.s.request_close(self.game.window)
        self.assertEqual(self.game.exit_status(timeout=CLOSE_WITHIN), 0)


class LostDisplay(Scenario):
    """The display goes away under the game: one line on standard error and
    status 1, at once."""

    def assert_ends_with_one_line(self):
        status, lines = self.game.ending(timeout=CLOSE_WITHIN)
        self.assertEqual(status, 1)
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("zorvanta: "), lines)

    def test_server_killed(self):
        self.s.process.kill()
        self.assert_ends_with_one_line()

    def test_connection_killed_from_outside(self):
        self.game.window.kill_client()
        self.s.display.sync()
        self.assert_ends_with_one_line()

    def test_window_destroyed_from_outside(self):
        self.game.window.destroy()
        self.s.display.sync()
        self.assert_ends_with_one_line()


def move_and_close(test, server, game, first_screen=lambda: None):
    """On the first screen (checked by first_screen), s moves the cursor to
    item 2 and a close request ends the program with 0; the game is
    stopped either way."""
    try:
        first_screen()
        server.keys("s")
        wait_until(lambda: server.cursor_at(2), what="the cursor moved")
        server.request_close(game.window)
        test.assertEqual(game.exit_status(timeout=CLOSE_WITHIN), 0)
    finally:
        game.stop()


class SilentSessionBus(unittest.TestCase):
    """A session bus that takes the connection and never answers (libdbus
    would wait for it for ever): the game starts all the same, within a
    moment, and says nothing about it."""

    def test_first_screen_and_keys(self):
        with XServer() as s, tempfile.TemporaryDirectory() as folder:
            bus = socket.socket(socket.AF_UNIX)
            self.addCleanup(bus.close)
            bus.bind(os.path.join(folder, "bus"))
            bus.listen(8)
            game = Game(s, BINARY, extra_env={"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(folder, "bus")})
            move_and_close(self, s, game)


class UnwritableFontCache(unittest.TestCase):
    """No folder to keep fontconfig's cache in (a read-only home): the game
    starts, and fontconfig's complaint stays off standard error."""

    def test_first_screen_and_nothing_on_standard_error(self):
        with XServer() as s, tempfile.NamedTemporaryFile("w", suffix=".conf") as config:
            config.write('<?xml version="1.0"?><fontconfig><dir>/usr/share/fonts/truetype/liberation</dir>'
                         '<cachedir>/proc/zorvanta-no-cache</cachedir></fontconfig>')
            config.flush()
            game = Game(s, BINARY, extra_env={"FONTCONFIG_FILE": config.name})
            try:
                self.assertGreater(s.count(RED, 270, 70, 530, 105), 500)
                s.request_close(game.window)
                self.assertEqual(game.exit_status(timeout=CLOSE_WITHIN), 0)
            finally:
                game.stop()


class ColourDepths(unittest.TestCase):
    """Displays of 16 and 30 bits show the game and take its keys."""

    def test_first_screen_keys_and_close(self):
        for depth in (16, 30):
            with self.subTest(depth=depth), XServer(depth) as s:
                def title_and_items():
                    self.assertGreater(s.count(RED, 270, 70, 530, 105), 500)
                    self.assertGreater(s.count(YELLOW, 255, 275, 545, 305), 500)
                move_and_close(self, s, Game(s, BINARY), title_and_items)


def damaged_faces(whole):
    """The face's file damaged as a download or a disk may damage it, by
    what was done to it."""
    return {"cut at 20,000 bytes": whole[:20000], "cut at 100,000 bytes": whole[:100000],
            "zeroed after 20,000 bytes": whole[:20000] + bytes(len(whole) - 20000), "empty": b""}


class StartFailures(unittest.TestCase):
    """Whatever keeps the program from starting: one line on standard error
    (whatever the libraries beneath would print), status 1."""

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
        with XServer() as server, tempfile.NamedTemporaryFile("w", suffix=".conf") as config:
            config.write('<?xml version="1.0"?><fontconfig></fontconfig>')
            config.flush()
            self.assertEqual(self.run_without(dict(server.environment(), FONTCONFIG_FILE=config.name)),
                             "zorvanta: no usable font: Liberation Serif (or Times New Roman) not found: "
                             "install the package fonts-liberation")

    def test_damaged_face(self):
        """The face's file cut short, overwritten or empty, the only one in
        fontconfig's configuration (fontconfig takes some of these in and
        not others): the line names the file and what to do."""
        with open(FACE_FILE, "rb") as f:
            whole = f.read()
        for damage, contents in damaged_faces(whole).items():
            with self.subTest(damage), XServer() as server, tempfile.TemporaryDirectory() as folder:
                face = os.path.join(folder, "LiberationSerif-Regular.ttf")
                with open(face, "wb") as f:
                    f.write(contents)
                config = os.path.join(folder, "fonts.conf")
                with open(config, "w") as f:
                    f.write('<?xml version="1.0"?><fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>'
                            % (folder, os.path.join(folder, "cache")))
                line = self.run_without(dict(server.environment(), FONTCONFIG_FILE=config))
                self.assertTrue(line.startswith("zorvanta: no usable font: the font file %s is damaged (" % face), line)
                self.assertTrue(line.endswith("): reinstall the package that holds it (fonts-liberation)"), line)

    def test_display_that_refuses_the_connection(self):
        # The server wants a cookie; the suite has it (an entry for any
        # display number of this host), the program has none.
        def field(data):
            return struct.pack(">H", len(data)) + data
        with tempfile.TemporaryDirectory() as folder:
            cookies, none = os.path.join(folder, "cookies"), os.path.join(folder, "none")
            with open(cookies, "wb") as f:
                f.write(struct.pack(">H", 256) + field(socket.gethostname().encode()) + field(b"") +
                        field(b"MIT-MAGIC-COOKIE-1") + field(os.urandom(16)))
            open(none, "w").close()
            with mock.patch.dict(os.environ, XAUTHORITY=cookies), XServer(arguments=["-auth", cookies]) as server:
                self.assertIn("display", self.run_without(dict(server.environment(), XAUTHORITY=none)))

    def test_display_with_no_room_for_another_client(self):
        with XServer(arguments=["-maxclients", "64"]) as server:
            clients = []
            try:
                while True:
                    clients.append(display.Display(server.environment()["DISPLAY"]))
            except (error.DisplayConnectionError, ConnectionResetError):
                pass
            self.assertGreater(len(clients), 50)
            try:
                self.assertIn("display", self.run_without(server.environment()))
            finally:
                for client in clients:
                    client.close()

    def test_wayland_without_a_runtime_folder(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XDG_RUNTIME_DIR")}
        self.assertIn("display", self.run_without(dict(env, WAYLAND_DISPLAY="wayland-0")))

    def test_display_of_256_colours(self):
        with XServer(8) as server:
            self.assertIn("window", self.run_without(server.environment()))

    def test_wayland_compositor_without_a_seat(self):
        """weston's headless backend has no seat: alone it is no display;
        beside an X server, the game takes X11."""
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o700)
            weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=wayland-seatless",
                                       "--idle-time=0"], env=dict(os.environ, XDG_RUNTIME_DIR=folder),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(weston.wait)
            self.addCleanup(weston.terminate)
            wait_until(lambda: os.path.exists(os.path.join(folder, "wayland-seatless")), what="weston's socket")
            wayland = {"XDG_RUNTIME_DIR": folder, "WAYLAND_DISPLAY": "wayland-seatless"}
            env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
            self.assertIn("no seat", self.run_without(dict(env, **wayland)))
            with XServer() as server:
                move_and_close(self, server, Game(server, BINARY, extra_env=wayland))


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
