#!/usr/bin/python3
"""An ARM build (arm64: Raspberry Pi OS 64-bit, Debian arm64; armhf: the
32-bit Raspberry Pi OS on a Pi 2 or later, Debian armhf) run by qemu-user
on an X server, through the same driver as this machine's program: its
first screen the same bytes as this machine's program's, the menu keys and
"3.Exit" with status 4, a game played on the stimuli the C library's
generator gives until it is lost. A few scenarios, those that show the
most: the rest is the same source, tested natively.

Usage: arm_test.py ARM_PROGRAM NATIVE_PROGRAM [Scenario ...]
"""
import sys
import unittest

import acceptance_test
import qemu
import scenarios
from x11 import Game, first_screen_of

PROGRAM = None
NATIVE_PROGRAM = None


class ArmScenario(acceptance_test.Scenario):
    """A scenario of the X11 suite, the program the ARM one under qemu."""

    def start_game(self):
        return Game(self.server, qemu.command(PROGRAM), plays=self.plays)


class FirstScreen(scenarios.FirstScreen, ArmScenario):
    test_window_size_id_and_icon = acceptance_test.FirstScreen.test_window_size_id_and_icon

    def test_the_same_bytes_as_this_machines_program(self):
        arm, native = self.s.shown(), first_screen_of(NATIVE_PROGRAM)
        same = arm.tobytes() == native.tobytes()
        differing = [] if same else [(x, y) for y in range(600) for x in range(800)
                                     if arm.getpixel((x, y)) != native.getpixel((x, y))]
        self.assertTrue(same, "%d pixels differ from this machine's program's, the first at %s" % (
            len(differing), differing[:1]))


scenarios.bind(globals(), ArmScenario, names=("DesktopRound", "Loss"))


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(scenarios.test_classes(globals())))
        sys.exit(0)
    PROGRAM, NATIVE_PROGRAM = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
