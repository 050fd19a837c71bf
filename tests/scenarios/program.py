"""The program's life on a desktop: started with its calendar clock set
(so that the test that plays a game knows its stimuli), its exit status and
its lines on standard error, and stopped with nothing written there.
"""
import signal
import subprocess
import tempfile

import processes
from game_model import SLOWDOWN, Board, glibc_rand, wait_until

# The calendar second the tests set the program's clock to, which the game
# seeds its generator with.
SEED = 1765800000


def faketime_of(triplet):
    """Debian's libfaketime for an architecture's programs (multiarch)."""
    return "/usr/lib/%s/faketime/libfaketime.so.1" % triplet


# Debian's libfaketime for this machine's programs.
FAKETIME = faketime_of("x86_64-linux-gnu")


def clock_fixed_at(second, program):
    """The environment that stops the calendar clock of a program for this
    machine (program: its file) at second, and leaves its monotonic clock,
    which times the game, to run. A sanitizer's runtime must come first
    among the program's libraries: it is preloaded before libfaketime."""
    libraries = processes.run(["ldd", program], "ldd to list the program's libraries", capture_output=True,
                              text=True).stdout.split()
    runtimes = [path for path in libraries if path.startswith("/") and ("libasan" in path or "libtsan" in path)]
    return {"LD_PRELOAD": " ".join(runtimes + [FAKETIME]), "FAKETIME_FMT": "%s", "FAKETIME": str(second),
            "FAKETIME_DONT_FAKE_MONOTONIC": "1"}


class Program(Board):
    """The program running command (a list) in env, its first screen up on
    screen. The game seeds the C runtime's generator (generator) with the
    calendar second, which env sets (clock_fixed_at SEED): where the test
    plays (plays), every stimulus is known. A driver's subclass says when
    the first screen shows (first_screen)."""

    def __init__(self, screen, command, env, generator=glibc_rand, start_within=10.0, plays=True):
        self.screen = screen
        self.before_start()
        # Standard error in a file: a process the program starts (Wine's
        # desktop) may keep it open long after the program ends.
        self.errors = tempfile.TemporaryFile()
        self.process = processes.start(command, env=env, stdout=subprocess.DEVNULL, stderr=self.errors)
        self.first_screen(start_within)
        if plays:
            self.know_stimuli(SEED, generator)

    def before_start(self):
        """Makes ready what must be there before the start (a keyboard
        that types on command); here nothing."""

    def first_screen(self, timeout):
        """Waits for the first screen."""
        wait_until(lambda: self.screen.cursor_at(1), timeout=timeout, what="the first screen")

    def exit_status(self, timeout=5.0):
        """The exit status, which the program gives within timeout seconds
        (times the slowdown)."""
        return self.process.wait(timeout=timeout * SLOWDOWN)

    def ending(self, timeout=5.0):
        """The exit status and the lines on standard error, which stop then
        leaves alone."""
        status = self.exit_status(timeout)
        lines = self.error_text().splitlines()
        self.errors.close()
        return status, lines

    def error_text(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace")

    def stop(self):
        """Ends the program and all it started; fails if it wrote anything
        to standard error, such as a sanitizer's report."""
        processes.stop(self.process, signal.SIGKILL)
        errors = "" if self.errors.closed else self.error_text()
        self.errors.close()
        if errors:
            raise AssertionError("the program wrote to standard error:\n" + errors)
