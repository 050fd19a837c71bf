"""The scenarios a player meets, written once for every platform.

A scenario that plays no game says so (plays); one that plays knows its
stimuli from the calendar second the program's clock is set to. A suite binds
them to a driver (acceptance_test.py: X11, sway, GNOME's and
KDE's compositors; wine_test.py: Wine; web_test.py: a browser's page)
through a Scenario base of its own, a unittest.TestCase that gives:
- self.s, the Screen of the drawing area, which takes keys by xdotool's
  names ("space", "shift+a", "Up", "alt+x", "Caps_Lock");
- self.game, the program (game_model.Board, with exit_status and stop);
- request_close(), what the player's close button sends;
- type_letters(letters), each character by a key of its own, as a
  keyboard layout that has it types it;
- storm(characters, on_the_way), keys as fast as the platform takes them,
  on_the_way run once halfway; storm_size, how many a storm has.
A suite makes its test classes with bind(), and lists them with
test_classes() for CTest. A scenario a platform cannot play is set to None
in its binding, with the reason.
"""
import unittest

from game_model import (BLACK, CURSOR, CYAN, GAME_SECONDS, GREEN, RED, SCORE_AREA, WHITE, YELLOW,
                        right_answer, wrong_answer)

# How long a closed window may take to end the program: one second (times
# the slowdown of a sanitizer build, which the test command passes in).
CLOSE_WITHIN = 1.0


class ScoreZeroChecks:
    """For test cases whose game is played at score 0, where a key taken for
    a wrong answer would end it at once."""

    def assert_still_playing(self):
        """Every key sent so far was taken (the game's clock has shown its
        next second since), and the game goes on."""
        self.game.wait_until_taken()
        self.assertFalse(self.game.lost())
        self.assertEqual(self.s.count(WHITE, 250, 150, 450, 150), 201)

    def back_to_zero(self):
        """From a score of 1, after a checking answer that was right."""
        self.game.trials(wrong_answer(self.game.current))
        self.assert_still_playing()

    def skip_to(self, condition, within=500):
        """Trials of a key that is no answer until condition() holds (the
        stimuli are known: it holds within a few)."""
        for _ in range(within):
            if condition():
                return
            self.game.trials("x")
        self.fail("no stimulus within %d trials met the condition" % within)


class Checks:
    def assert_menu_items(self):
        self.assertTrue(self.s.menu_items_shown())

    def assert_centred_hints(self):
        self.assertTrue(self.s.centred_hints_shown())

    def assert_scores_grow(self, answers):
        """Right answers, each changing the number the score shows."""
        s, game = self.s, self.game
        scores = [s.image(*SCORE_AREA)]
        for _ in range(answers):
            game.trials(right_answer(game.current))
            s.wait_for(lambda: s.image(*SCORE_AREA) != scores[-1], what="the new score")
            scores.append(s.image(*SCORE_AREA))
        self.assertEqual(len(set(scores)), answers + 1)


class FirstScreen(Checks):
    plays = False

    def test_title_items_hints_and_cursor(self):
        s = self.s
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


class MenuKeys(Checks):
    plays = False

    def test_w_and_s_move_and_clamp_the_cursor(self):
        s = self.s
        for key, item in (("w", 1), ("s", 2), ("s", 3), ("s", 3), ("w", 2), ("w", 1), ("w", 1)):
            s.keys(key)
            s.wait_for(lambda: s.cursor_at(item), what="the cursor at item %d after %s" % (item, key))

    def test_b_removes_the_title_and_centres_the_hints(self):
        s = self.s
        s.keys("s", "b")
        s.wait_for(lambda: s.count(RED, 0, 0, 799, 599) == 0, what="the title to go")
        s.wait_for(lambda: s.cursor_at(2), what="the cursor kept")
        self.assert_menu_items()
        self.assert_centred_hints()


class InstructionsPage(Checks):
    plays = False

    def page_is_shown(self):
        return self.s.instructions_shown()

    def test_page_keys_and_back(self):
        s = self.s
        s.keys("s", "space")
        self.s.wait_for(self.page_is_shown, what="the thirteen lines")
        self.assertEqual(s.count(CYAN, 0, 0, 799, 599), 0)
        self.assertEqual(s.count(YELLOW, 0, 510, 799, 599), 0)
        clean_page = s.image(0, 0, 799, 599)
        s.keys("x", "w")  # black squares over the page at items 2, then 1 ...
        s.wait_for(lambda: s.square_is(*CURSOR[2], BLACK), what="the black square of item 2")
        self.assertNotEqual(s.image(0, 0, 799, 599), clean_page)
        self.assertEqual(s.count(CYAN, 0, 0, 799, 599), 0)
        s.keys("s", "space")  # ... and back to item 2: space draws the page again
        s.wait_for(lambda: s.image(0, 0, 799, 599) == clean_page, what="the page without the squares")
        s.keys("w", "b")
        s.wait_for(lambda: s.cursor_at(1), what="the menu with the cursor where w left it")
        self.assertEqual(s.count(RED, 0, 0, 799, 599), 0)
        self.assert_menu_items()
        self.assert_centred_hints()


class GamePlay(Checks):
    def test_board_stimulus_score_and_back(self):
        s, game = self.s, self.game
        game.open_game()
        # The two boxes, outlines exact, sharing the line y = 300.
        for y in (150, 300, 450):
            self.assertEqual(s.count(WHITE, 250, y, 450, y), 201)
        for x in (250, 450):
            self.assertEqual(s.count(WHITE, x, 151, x, 449), 299)
        self.assertTrue(s.stimulus_shown_in(1))
        self.assertEqual(s.count(CYAN, 0, 0, 799, 599), 0)
        self.assertEqual(s.count(WHITE, *SCORE_AREA), 0)  # no score before the first answer
        self.assert_scores_grow(4)  # 2, 4, 7, 11
        for y in (150, 300, 450):
            self.assertEqual(s.count(WHITE, 250, y, 450, y), 201)
        s.keys("b")
        s.wait_for(lambda: s.cursor_at(1), what="the menu after b")
        self.assertEqual(s.count(WHITE, 0, 0, 799, 599), 0)
        self.assertEqual(s.count(CYAN, 0, 0, 799, 599), 40)
        self.assert_menu_items()
        self.assert_centred_hints()


class Loss(ScoreZeroChecks, Checks):
    def test_two_wrong_answers_lose_the_game(self):
        s, game = self.s, self.game
        game.open_game()
        game.trials("a")  # "1A": 1 is odd
        self.assertFalse(game.lost())
        s.keys(wrong_answer(game.current))
        s.wait_for(game.lost, what="Ai pierdut.")
        self.assertEqual(s.count(WHITE, 0, 0, 799, 599), 0)
        self.assert_menu_items()

    def test_a_streak_then_as_many_wrong_answers_as_points(self):
        s, game = self.s, self.game
        game.open_game()
        self.assert_scores_grow(6)
        # 1 + (1 + 2 + ... + 6) = 22 points: the 23rd wrong answer in a row loses.
        answers = []
        for _ in range(23):
            answers.append(wrong_answer(game.current))
            game.advance()
        s.keys(*answers[:-1])
        self.assert_still_playing()
        s.keys(answers[-1])
        s.wait_for(game.lost, what="Ai pierdut.")
        self.assertEqual(s.count(WHITE, 0, 0, 799, 599), 0)


class TimeOut(Checks):
    def test_a_game_left_alone_ends_at_31_seconds(self):
        s, game = self.s, self.game
        opened = game.open_game()
        s.wait_for(s.timed_out, after=GAME_SECONDS, timeout=4, what="Ai terminat cu scorul:")
        ended = s.changed_at()
        self.assertGreaterEqual(ended - opened, 30.9)
        self.assertLessEqual(ended - opened, 31.2)
        s.wait_for(lambda: s.cursor_at(1), what="the menu's cursor, drawn last")
        self.assertGreater(s.count(CYAN, 200, 125, 620, 156), 100)  # "Scor: 1 puncte"
        self.assertEqual(s.count(WHITE, 0, 0, 799, 599), 0)
        self.assert_menu_items()


# The Romanian (standard) layout's letters, small and capital.
ROMANIAN_LETTERS = "\u0103\u0102\u00ee\u00ce\u00e2\u00c2\u0219\u0218\u021b\u021a"
# Every letter of Latin-1 and Latin Extended-A (among them U+0161, U+0173
# and U+0177, whose low bytes are 'a', 's' and 'w'), and the comma-below
# letters.
LATIN_LETTERS = "".join(chr(cp) for cp in list(range(0xC0, 0x180)) + list(range(0x218, 0x21C))
                        if cp not in (0xD7, 0xF7))


class TypedKeys(ScoreZeroChecks, Checks):
    """At score 0 a key taken for a wrong answer would end the game at once.
    The letters outside the keyboard's own are typed on keys of their own,
    which a driver may have to place (places_letters)."""

    places_letters = True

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
        self.skip_to(lambda: game.decisive_after(len(ROMANIAN_LETTERS)))
        self.type_letters(ROMANIAN_LETTERS)
        game.advance(len(ROMANIAN_LETTERS))
        game.trials(right_answer(game.current))
        self.assert_still_playing()
        self.back_to_zero()
        # And the check itself can fail: a plain wrong answer loses.
        s.keys(wrong_answer(game.current))
        s.wait_for(game.lost, what="Ai pierdut.")

    def test_latin_letters_are_no_program_keys(self):
        s, game = self.s, self.game
        # On the menu none of them moves the cursor, clears or opens anything.
        # One s then one w: a letter taken for s or space leaves the cursor
        # elsewhere than item 1 after them (a w at item 1 changes nothing).
        self.type_letters(LATIN_LETTERS)
        s.keys("s")
        s.wait_for(lambda: s.cursor_at(2), what="the cursor at item 2 after one s")
        s.keys("w")
        s.wait_for(lambda: s.cursor_at(1), what="the cursor back at item 1 after one w")
        self.assertGreater(s.count(RED, 270, 70, 530, 105), 500)  # the title: no b, no space
        # In a game each of them is exactly one trial, and none an answer or b.
        game.open_game()
        game.trials("a")  # score 0
        self.skip_to(lambda: game.decisive_after(len(LATIN_LETTERS)))
        self.type_letters(LATIN_LETTERS)
        game.advance(len(LATIN_LETTERS))
        game.trials(right_answer(game.current))
        self.assert_still_playing()


class KeyStorms(Checks):
    # Other keys in a game, and no keys on the menu either.
    STORM_KEYS = "xyz123.,"

    def test_a_storm_of_keys_none_lost_none_doubled(self):
        s, game = self.s, self.game
        opened = game.open_game()
        game.trials("a")  # "1A" is odd: score 0
        # The stimulus left after the storm takes another answer than the two
        # before it and the two after it: a storm one or two keys short or long
        # makes the first answer wrong, and at score 0 that loses the game.
        count = self.storm_size
        while not game.decisive_after(count):
            count += 1
        self.storm("".join(self.STORM_KEYS[i % len(self.STORM_KEYS)] for i in range(count)))
        game.advance(count)
        # Five right answers in a row, then the game runs out its time.
        answers = []
        for _ in range(5):
            answers.append(right_answer(game.current))
            game.advance()
        s.keys(*answers)
        s.wait_for(s.timed_out, after=GAME_SECONDS, timeout=4, what="the end of the game")
        s.wait_for(lambda: s.cursor_at(1), what="the menu's cursor, drawn last")
        self.assertGreater(s.count(CYAN, 150, 75, 270, 106), 50, "lost: a key of the storm was lost or doubled")
        self.assertGreater(s.changed_at() - opened, 30.9)
        # "Scor: 15 puncte": two digits, so the storm and the answers were all
        # taken in the game, before its time ran out.
        self.assertGreater(s.count(CYAN, 350, 128, 366, 156), 5, "the game ended before the answers")


class Endings:
    def test_exit_item_ends_with_status_four(self):
        self.s.keys("s", "s", "space")
        self.assertEqual(self.game.exit_status(), 4)

    def test_closing_the_window_during_a_storm(self):
        self.storm("ws" * 5000, on_the_way=self.request_close)
        self.assertEqual(self.game.exit_status(timeout=CLOSE_WITHIN), 0)

    def test_close_request_on_the_menu_ends_with_status_zero(self):
        self.request_close()
        self.assertEqual(self.game.exit_status(timeout=CLOSE_WITHIN), 0)

    def test_close_request_in_a_game_ends_with_status_zero(self):
        self.game.open_game()
        self.game.trials("x", "x")
        self.request_close()
        self.assertEqual(self.game.exit_status(timeout=CLOSE_WITHIN), 0)


class DesktopRound(Checks):
    """What a player does first on any desktop: the first screen, the menu
    keys, a game with decisive answers, 3.Exit with status 4, and a close
    request with status 0."""

    def test_menu_keys_and_exit(self):
        s = self.s
        self.assert_menu_items()
        s.keys("s")
        s.wait_for(lambda: s.cursor_at(2), what="the cursor on item 2")
        s.keys("w")
        s.wait_for(lambda: s.cursor_at(1), what="the cursor on item 1")
        s.keys("s", "s", "space")
        self.assertEqual(self.game.exit_status(timeout=CLOSE_WITHIN), 4)

    def test_game_with_decisive_answers_and_close(self):
        game = self.game
        game.open_game()
        self.assert_scores_grow(3)  # a key lost or taken twice would change what follows
        self.assertFalse(game.lost())
        self.request_close()
        self.assertEqual(game.exit_status(timeout=CLOSE_WITHIN), 0)


# The scenarios every platform plays, by name.
SHARED = ("FirstScreen", "MenuKeys", "InstructionsPage", "GamePlay", "Loss", "TimeOut", "TypedKeys", "KeyStorms",
          "Endings")


def bind(namespace, base, prefix="", names=SHARED):
    """Makes each shared scenario of names a test class of the suite whose
    globals are namespace, on the driver's base class (prefix before its
    name), unless the suite has made it itself."""
    for name in names:
        bound = prefix + name
        if bound not in namespace:
            namespace[bound] = type(bound, (globals()[name], base), {"__module__": namespace["__name__"]})


def test_classes(namespace):
    """The names of the suite's test classes, which CTest runs one by one:
    those made in the suite, less the drivers' bases ("...Scenario")."""
    return [name for name, value in namespace.items()
            if isinstance(value, type) and issubclass(value, unittest.TestCase)
            and value.__module__ == namespace["__name__"] and not name.endswith("Scenario")]
