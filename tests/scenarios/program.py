"""The program's life on a desktop: started (until the second it seeded its
random generator in is known, where the test plays a game), its exit status
and its lines on standard error, and stopped with nothing written there.
"""
import signal
import subprocess
import tempfile
import threading
import time

import processes
from game_model import SLOWDOWN, Board, glibc_rand, glibc_seed, wait_until

# How many starts a test that plays may take to learn the second the game
# seeded its generator in.
STARTS = 8


class FaceWatch(threading.Thread):
    """Watches a starting program until it has mapped a font file: it maps
    its face before it opens its window, and seeds its generator after
    that. unmapped_at() is the last moment it was seen without one (0 where
    none was seen: a program may read its face otherwise)."""

    def __init__(self, pid, started):
        super().__init__(daemon=True)
        self.maps, self.seen_without, self.found = "/proc/%d/maps" % pid, started, False
        self.stopping = threading.Event()
        self.start()

    def run(self):
        while not self.stopping.is_set():
            now = time.time()
            try:
                with open(self.maps) as f:
                    self.found = any(line.rstrip().endswith((".ttf", ".ttc")) for line in f)
            except OSError:  # ended
                return
            if self.found:
                return
            self.seen_without = now
            time.sleep(0.002)

    def stop(self):
        self.stopping.set()
        self.join()

    def unmapped_at(self):
        return self.seen_without if self.found else 0


class Program(Board):
    """The program running command (a list) in env, its first screen up on
    screen. The game seeds the C runtime's generator (generator) with the
    calendar second, after it has mapped its face and opened its window
    and before its first screen shows: where the test plays (plays), a
    start whose seeding may have fallen in either of two seconds has its
    seed read (glibc) or is made again, timed so that the seeding falls
    early in a second, and every stimulus is known. A driver's subclass
    says when the first screen shows and how early and late the program
    can have seeded (first_screen)."""

    def __init__(self, screen, command, env, generator=glibc_rand, start_within=10.0, plays=True):
        self.screen = screen
        starts = []
        for _ in range(STARTS if plays else 1):
            if starts:
                self.start_again(starts)
            self.before_start()
            self.launched = time.time()
            # Standard error in a file: a process the program starts (Wine's
            # desktop) may keep it open long after the program ends.
            self.errors = tempfile.TemporaryFile()
            self.process = processes.start(command, env=env, stdout=subprocess.DEVNULL, stderr=self.errors)
            face = FaceWatch(self.process.pid, self.launched)
            try:
                earliest, latest = self.first_screen(start_within)
            finally:
                face.stop()
            earliest = max(earliest, face.unmapped_at())
            if not plays:
                break
            seed = self.seed_read(generator, earliest, latest)
            if seed is not None:
                break
            starts.append((self.launched, earliest, latest))
            self.stop()
            self.gone()
        else:
            raise AssertionError("the second the game seeded in was not known after %d starts: it seeded between "
                                 "%s s after each start" % (STARTS, ", ".join(
                                     "%.2f and %.2f" % (e - s, l - s) for s, e, l in starts)))
        if plays:
            self.know_stimuli(seed, generator)

    def seed_read(self, generator, earliest, latest):
        """The seed, of the seconds between earliest and latest: for a
        program on glibc, the one whose generator's state its memory holds
        (a nested compositor on a busy machine may show the first screen
        more than a second after the window opened, and a bound found wrong
        so gives no seed rather than a wrong one); else the one second
        where both lie in it; else None."""
        if generator is glibc_rand:
            return glibc_seed(self.process.pid, range(int(earliest), int(latest) + 1))
        return int(latest) if int(earliest) == int(latest) else None

    @staticmethod
    def start_again(starts):
        """Waits for the moment to start again: the one at which the last
        start's seeding would begin a tenth of a second into a second."""
        launched, earliest, _ = starts[-1]
        now = time.time()
        at = now + (0.1 - (now + earliest - launched)) % 1
        time.sleep(at - now)

    def before_start(self):
        """Makes ready what must be there before each start (a keyboard
        that types on command); here nothing."""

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
