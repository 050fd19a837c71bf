"""The program's life on a desktop: started (until the second it seeded its
random generator in is known, where the test plays a game), its exit status
and its lines on standard error, and stopped with nothing written there.
"""
import signal
import subprocess
import tempfile
import time

import processes
from game_model import SLOWDOWN, Board, glibc_rand, wait_until

# How many starts a test that plays may take to learn the second the game
# seeded its generator in.
STARTS = 8


class Program(Board):
    """The program running command (a list) in env, its first screen up on
    screen. The game seeds the C runtime's generator (generator) with the
    calendar second, after its window opens and before its first screen
    shows: where the test plays (plays), a start whose seeding may have
    fallen in either of two seconds is made again, timed so that it falls
    early in a second, and every stimulus is known. A driver's subclass
    says when the first screen shows and how early and late the program
    can have seeded (first_screen)."""

    def __init__(self, screen, command, env, generator=glibc_rand, start_within=10.0, plays=True):
        self.screen = screen
        starts = []
        for _ in range(STARTS if plays else 1):
            if starts:
                self.start_again(starts)
            self.launched = time.time()
            # Standard error in a file: a process the program starts (Wine's
            # desktop) may keep it open long after the program ends.
            self.errors = tempfile.TemporaryFile()
            self.process = processes.start(command, env=env, stdout=subprocess.DEVNULL, stderr=self.errors)
            earliest, latest = self.first_screen(start_within)
            if not plays or int(earliest) == int(latest):
                break
            starts.append((self.launched, earliest, latest))
            self.stop()
            self.gone()
        else:
            raise AssertionError("the second the game seeded in was not known after %d starts: it seeded between "
                                 "%s s after each start" % (STARTS, ", ".join(
                                     "%.2f and %.2f" % (e - s, l - s) for s, e, l in starts)))
        if plays:
            self.know_stimuli(int(latest), generator)

    @staticmethod
    def start_again(starts):
        """Waits for the moment to start again: the one at which the last
        start's seeding would begin a tenth of a second into a second."""
        launched, earliest, _ = starts[-1]
        now = time.time()
        at = now + (0.1 - (now + earliest - launched)) % 1
        time.sleep(at - now)

    def first_screen(self, timeout):
        """Waits for the first screen; returns the earliest and the latest
        moment (calendar seconds) the program can have seeded its
        generator at (here, its start and the first look that shows it)."""
        wait_until(lambda: self.screen.cursor_at(1), timeout=timeout, what="the first screen")
        return self.launched, time.time()

    def gone(self):
        """Waits until a stopped program's window has gone."""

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
