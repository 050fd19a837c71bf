#!/usr/bin/python3
"""A program that runs elsewhere than this machine's own system, on an X
server of this machine, through the same driver as this machine's program:
- an ARM build (arm64: Raspberry Pi OS 64-bit, Debian arm64; armhf: the
  32-bit Raspberry Pi OS on a Pi 2 or later, Debian armhf) run by
  qemu-user;
- with --root, a program of another Debian release's root (Debian 13:
  scripts/debian-root.sh), run there with chroot: the package's, or a
  clone's scripts/play.sh, which builds it and starts it.
Its first screen and instructions page the same bytes as this machine's
program's, the menu keys and "3.Exit" with status 4, a game played on the
stimuli the C library's generator gives until it is lost; in a root, also
a game to its end. A few scenarios, those that show the most: the rest is
the same source, tested natively.

Usage: elsewhere_test.py [--root ROOT] PROGRAM NATIVE_PROGRAM [Scenario ...]
"""
import sys
import unittest

import acceptance_test
import qemu
import scenarios
from x11 import Game, screens_of

# The command that runs the program elsewhere (main).
COMMAND = None
NATIVE_PROGRAM = None
HALVES_CURVES = False


class ElsewhereScenario(acceptance_test.Scenario):
    """A scenario of the X11 suite, the program the one elsewhere."""

    def start_game(self):
        # A clone's play.sh may build a little before its window opens.
        return Game(self.server, COMMAND, plays=self.plays, start_within=120)


class FirstScreen(scenarios.FirstScreen, ElsewhereScenario):
    test_window_size_id_and_icon = acceptance_test.FirstScreen.test_window_size_id_and_icon

    def test_the_same_bytes_as_this_machines_program(self):
        """Where the FreeType beneath halves curves (qemu.halves_curves),
        each pixel within a level of this machine's program's."""
        apart = 1 if HALVES_CURVES else 0
        for name, elsewhere, native in zip(("first screen", "instructions page"), screens_of(COMMAND, 120),
                                           screens_of([NATIVE_PROGRAM])):
            with self.subTest(name):
                differing = [(x, y) for y in range(600) for x in range(800)
                             if max(abs(a - b) for a, b in zip(elsewhere.getpixel((x, y)), native.getpixel((x, y))))
                             > apart] if elsewhere.tobytes() != native.tobytes() else []
                self.assertEqual(len(differing), 0, "%d pixels of the %s differ from this machine's program's "
                                 "by more than %d levels, the first at %s" % (len(differing), name, apart,
                                                                             differing[:1]))


# In a root, a whole game too: the package's proof there.
scenarios.bind(globals(), ElsewhereScenario, names=("DesktopRound", "Loss") + (("TimeOut",) if "--root" in sys.argv else ()))


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(scenarios.test_classes(globals())))
        sys.exit(0)
    root = None
    if sys.argv[1] == "--root":
        root = sys.argv.pop(2)
        sys.argv.pop(1)
    program, NATIVE_PROGRAM = sys.argv.pop(1), sys.argv.pop(1)
    COMMAND = ["chroot", root, program] if root else qemu.command(program)
    HALVES_CURVES = not root and qemu.halves_curves(program)
    unittest.main()
