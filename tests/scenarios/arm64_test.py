#!/usr/bin/python3
"""The arm64 build (Raspberry Pi OS 64-bit, Debian arm64) run by qemu-user
on an X server, through the same driver as the amd64 program: its first
screen the same bytes as the amd64 program's, the menu keys and "3.Exit"
with status 4, a game played on the stimuli the C library's generator gives
until it is lost. A few scenarios, those that show the most: the rest is
the same source, tested natively.

Usage: arm64_test.py ARM64_PROGRAM AMD64_PROGRAM [Scenario ...]
"""
import sys
import unittest

import acceptance_test
import qemu
import scenarios
from x11 import Game, first_screen_of

PROGRAM = None
AMD64_PROGRAM = None


class Arm64Scenario(acceptance_test.Scenario):
    """A scenario of the X11 suite, the program the arm64 one under qemu."""

    def start_game(self):
        return Game(self.server, qemu.command(PROGRAM), plays=self.plays)


class FirstScreen(scenarios.FirstScreen, Arm64Scenario):
    test_window_size_id_and_icon = acceptance_test.FirstScreen.test_window_size_id_and_icon

    def test_the_same_bytes_as_the_amd64_program(self):
        arm64, amd64 = self.s.shown(), first_screen_of(AMD64_PROGRAM)
        same = arm64.tobytes() == amd64.tobytes()
        differing = [] if same else [(x, y) for y in range(600) for x in range(800)
                                     if arm64.getpixel((x, y)) != amd64.getpixel((x, y))]
        self.assertTrue(same, "%d pixels differ from the amd64 program's, the first at %s" % (
            len(differing), differing[:1]))


scenarios.bind(globals(), Arm64Scenario, names=("DesktopRound", "Loss"))


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(scenarios.test_classes(globals())))
        sys.exit(0)
    PROGRAM, AMD64_PROGRAM = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
