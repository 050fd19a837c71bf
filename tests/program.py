"""The program's life on a desktop: started until the second it seeded its
random generator in is known, its exit status and its lines on standard
error, and stopped with nothing written there.
"""
import subprocess
import tempfile
import time

from game_model import Board, glibc_rand, wait_until


class Program(Board):
    """The program running command (a list) in env, its first screen up on
    screen, every stimulus known. The game seeds the C runtime's generator
    (generator) with the calendar second: a start that may have seeded in
    either of two seconds is made again at the beginning of the next. A
    driver's subclass says when the first screen shows and how late the
    program can have seeded (first_screen)."""

    def __init__(self, screen, command, env, generator=glibc_rand, start_within=10.0):
        self.screen = screen
        while True:
            before = int(time.time())
            # Standard error in a file: a process the program starts (Wine's
            # desktop) may keep it open long after the program ends.
            self.errors = tempfile.TemporaryFile()
            self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=self.errors)
            if int(self.first_screen(start_within)) == before:
                break
            self.stop()
            self.gone()
            time.sleep(1 - time.time() % 1)
        self.know_stimuli(before, generator)

    def first_screen(self, timeout):
        """Waits for the first screen; returns the latest moment (calendar
        seconds) the program can have seeded its generator at."""
        wait_until(lambda: self.screen.cursor_at(1), timeout=timeout, what="the first screen")
        return time.time()

    def gone(self):
        """Waits until a stopped program's window has gone."""

    def exit_status(self, timeout=5.0):
        return self.process.wait(timeout=timeout)

    def ending(self, timeout=5.0):
        """The exit status and the lines on standard error, which stop then
        leaves alone."""
        status = self.process.wait(timeout=timeout)
        lines = self.error_text().splitlines()
        self.errors.close()
        return status, lines

    def error_text(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace")

    def stop(self):
        """Ends the program; fails if it wrote anything to standard error, such
        as a sanitizer's report."""
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        errors = "" if self.errors.closed else self.error_text()
        self.errors.close()
        if errors:
            raise AssertionError("the program wrote to standard error:\n" + errors)
