"""The game as the tests know it, whatever shows it: its colours and where
it draws what, the C runtimes' random generators and the stimuli they
give, and the right answer to each.
"""
import ctypes
import os
import time

BLACK = (0, 0, 0)
GREEN = (0, 128, 0)
CYAN = (0, 128, 128)
RED = (128, 0, 0)
YELLOW = (255, 255, 0)
WHITE = (255, 255, 255)

# The cursor squares' top-left corners, by item.
CURSOR = {1: (310, 190), 2: (240, 290), 3: (310, 390)}
# Where a stimulus shows in each box (inside the erasers).
STIMULUS_AREA = {1: (300, 215, 392, 262), 2: (300, 365, 392, 412)}
# Both boxes' stimulus areas at once.
STIMULI_AREA = (300, 215, 392, 412)
# Where the clock's seconds stand, right of "Timp: ".
CLOCK_SECONDS = (185, 175, 245, 210)
# The board's upper edge, and the area from it through the clock ("Timp: "
# centred at (100, 200), the seconds at (200, 200)) to the first stimulus.
BOARD_TOP = (250, 450, 150)
OPENING_AREA = (40, 150, 450, 262)
# Baselines of the thirteen lines of the instructions page.
PAGE_LINES = (50, 125, 150, 175, 225, 250, 300, 325, 350, 375, 425, 450, 500)
# Where the score's number stands.
SCORE_AREA = (154, 20, 240, 60)


# How many times slower than a plain build the program under test runs (a
# sanitizer build's, Wine's): every bound the tests wait by is that many
# times longer.
SLOWDOWN = float(os.environ.get("ZORVANTA_SLOWDOWN", "1"))
# A game's length on its own clock, in seconds.
GAME_SECONDS = 31


def wait_until(condition, timeout=10.0, what="condition", found=None, after=0.0, every=None):
    """Looks until condition() is true, for at most timeout seconds times
    the slowdown, after the seconds after (a game's own time, which no
    build slows); returns its value. It looks every so many seconds: by
    default every 5 ms for the first half second, then every 20 ms, so
    that a long wait leaves the processor to the program. Giving up, it
    says what it waited for and what it found: found(), else the
    condition's last value."""
    began = time.monotonic()
    bound = after + timeout * SLOWDOWN
    while True:
        value = condition()
        if value:
            return value
        waited = time.monotonic() - began
        if waited >= bound:
            break
        time.sleep(every or (0.005 if waited < 0.5 else 0.02))
    raise AssertionError("waited %.1f s for %s, and found %s" % (bound, what, found() if found else repr(value)))


_libc = ctypes.CDLL("libc.so.6")


def glibc_rand(seed):
    """glibc's rand after srand(seed)."""
    _libc.srand(ctypes.c_uint(seed))
    return _libc.rand


def windows_rand(seed):
    """The Windows C runtime's rand after srand(seed)."""
    state = seed

    def rand():
        nonlocal state
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        return (state >> 16) & 0x7FFF
    return rand


def musl_rand(seed):
    """The rand of musl, emscripten's C library, after srand(seed)."""
    state = (seed - 1) & 0xFFFFFFFFFFFFFFFF

    def rand():
        nonlocal state
        state = (6364136223846793005 * state + 1) & 0xFFFFFFFFFFFFFFFF
        return state >> 33
    return rand


def stimuli_for_seed(seed, count, generator=glibc_rand):
    """The stimuli the program draws after srand(seed): (box, digit, letter)."""
    rand = generator(seed)
    drawn = []
    for _ in range(count):
        box = 1 + rand() % 2
        digit = rand() % 10
        letter = chr(ord("A") + rand() % 25)
        drawn.append((box, digit, letter))
    return drawn


def right_answer(stimulus):
    box, digit, letter = stimulus
    true = digit % 2 == 0 if box == 1 else letter in "AEIOU"
    return "a" if true else "f"


def wrong_answer(stimulus):
    return "f" if right_answer(stimulus) == "a" else "a"


class Board:
    """A game as a player knows it: screen is the Screen it shows on, which
    takes keys; stimuli, every stimulus the program will draw; drawn counts
    those drawn so far in the run (the generator is seeded once, so the
    count runs on from game to game); current is the one on the board."""

    def know_stimuli(self, seed, generator, count=30000):
        self.stimuli = stimuli_for_seed(seed, count, generator)
        self.drawn = 0
        self.current = None
        self.all_taken = True

    @property
    def following(self):
        return self.stimuli[self.drawn]

    def advance(self, count=1):
        """count trials made by keys already sent, which the program may not
        have taken yet (wait_until_taken)."""
        self.drawn += count
        self.current = self.stimuli[self.drawn - 1]
        self.all_taken = False

    def wait_until_taken(self):
        """Waits until the program has taken every key sent so far: the
        game's clock at its next second."""
        self.screen.wait_for_next_second()
        self.all_taken = True

    def open_game(self):
        """Space on "1.Start": returns the moment the board showed, on the
        screen's clock. "1A" is drawn last of the board, and the clock's 0
        by the pass after: both come in one copy, so the first look that
        shows the board shows the 0 as well."""
        self.screen.keys("space")
        self.screen.wait_for_board()
        self.current = (1, 1, "A")
        self.all_taken = True
        return self.screen.changed_at()

    def trials(self, *keys, count=1):
        """Presses keys that each make count trials (one for most keys) and
        waits until the program has taken them: the last stimulus in its
        box and the boxes changed since before the keys (or, where that
        stimulus is the one they showed, the game's clock at its next
        second). Keys sent before without a wait are taken first: read
        while they are on their way, the boxes before could show what
        these keys draw, and the change would never come."""
        if not self.all_taken:
            self.wait_until_taken()
        screen, shown = self.screen, self.current
        before = screen.image(*STIMULI_AREA)
        screen.keys(*keys)
        self.advance(len(keys) * count)
        box = self.current[0]
        if self.current == shown:
            self.wait_until_taken()
        else:
            screen.wait_for(lambda: screen.stimulus_shown_in(box) and screen.image(*STIMULI_AREA) != before,
                            what="the stimulus %d%s in box %d" % (self.current[1], self.current[2], box))
            self.all_taken = True

    def lost(self):
        return self.screen.lost()

    def decisive_after(self, count):
        """Whether the stimulus count trials on takes another answer than the
        two before it and the two after it: keys one or two short or long
        would then give a wrong answer."""
        answers = [right_answer(self.stimuli[self.drawn + count - 1 + d]) for d in (-2, -1, 0, 1, 2)]
        return all(a != answers[2] for i, a in enumerate(answers) if i != 2)
