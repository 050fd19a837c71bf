"""Reading the game's drawing area, wherever it is shown.

A driver's Screen gives pixels(x0, y0, x1, y1), a function (x, y) -> (r,
g, b) over the area read at once, and image(x0, y0, x1, y1), the area's
raw bytes, and takes keys; it may compare colours more loosely (same).
Everything a scenario reads off the screen is read here.
"""
import time

import numpy
from PIL import Image

from game_model import (BLACK, BOARD_TOP, CLOCK_SECONDS, CURSOR, CYAN, GREEN, OPENING_AREA, PAGE_LINES, RED, SLOWDOWN,
                        STIMULUS_AREA, WHITE, YELLOW, wait_until)


def same_colour(pixel, colour):
    return pixel == colour


def clock_shows_zero(at, same=same_colour):
    """Whether the pixels at(x, y) show "Timp: " and the seconds 0: on the
    digit's middle row two strokes of a ring, where a 1 has one."""
    label = any(same(at(x, y), WHITE) for y in range(182, 201) for x in range(45, 160))
    row = "".join("#" if same(at(x, 192), WHITE) else "." for x in range(185, 225))
    return label and len([run for run in row.split(".") if run]) == 2


def board_opened(at, same=same_colour):
    """Whether the pixels at(x, y) show the board's upper edge and "1A" in
    the upper box."""
    x0, x1, y = BOARD_TOP
    left, top, right, bottom = STIMULUS_AREA[1]
    return (all(same(at(x, y), WHITE) for x in range(x0, x1 + 1))
            and sum(same(at(x, y), WHITE) for y in range(top, bottom + 1) for x in range(left, right + 1)) > 30)


def each_pixel_a_block(shown, scale):
    """Whether the picture shown (a PIL image, scale times 800 x 600) is
    made of scale x scale blocks of one colour each; returns the 800 x 600
    picture too."""
    picture = shown.resize((800, 600), Image.NEAREST)
    return shown.tobytes() == picture.resize(shown.size, Image.NEAREST).tobytes(), picture


class Screen:
    def same(self, pixel, colour):
        return pixel == colour

    def now(self):
        """The moment, in seconds, on the clock the screen's changes are
        timed by."""
        return time.monotonic()

    def changed_at(self):
        """When the screen last changed, on that clock, as closely as the
        screen tells: here, the moment of the look."""
        return self.now()

    def pixel(self, x, y):
        return self.pixels(x, y, x, y)(x, y)

    def count(self, colour, x0, y0, x1, y1):
        at = self.pixels(x0, y0, x1, y1)
        return sum(self.same(at(x, y), colour) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1))

    def square_is(self, x, y, colour, at=None):
        """The outline of the 10 x 10 square with its top-left corner at (x,
        y), in the pixels at (read here if not given)."""
        at = at or self.pixels(x, y, x + 10, y + 10)
        outline = [(x + i, y) for i in range(11)] + [(x + i, y + 10) for i in range(11)]
        outline += [(x, y + i) for i in range(1, 10)] + [(x + 10, y + i) for i in range(1, 10)]
        return all(self.same(at(px, py), colour) for px, py in outline)

    def cursor_at(self, item):
        """The cyan square beside the item, and no other square in cyan: the
        three squares read in one look, since a look can cost a screenshot."""
        xs, ys = [x for x, _ in CURSOR.values()], [y for _, y in CURSOR.values()]
        at = self.pixels(min(xs), min(ys), max(xs) + 10, max(ys) + 10)
        return all(self.square_is(*CURSOR[i], CYAN if i == item else BLACK, at) for i in CURSOR)

    def picture(self):
        """The whole drawing area as an 800 x 600 RGB image."""
        at = self.pixels(0, 0, 799, 599)
        return Image.frombytes("RGB", (800, 600), bytes(c for y in range(600) for x in range(800) for c in at(x, y)))

    def stimulus_shown_in(self, box):
        other = 2 if box == 1 else 1
        return self.count(WHITE, *STIMULUS_AREA[box]) > 30 and self.count(WHITE, *STIMULUS_AREA[other]) == 0

    def lost(self):
        """ "Ai pierdut." above the menu, the cursor beside "1.Start"."""
        return self.count(CYAN, 300, 75, 500, 106) > 50 and self.cursor_at(1)

    def timed_out(self):
        """ "Ai terminat cu scorul: " above the menu."""
        return self.count(CYAN, 150, 75, 650, 106) > 100

    def instructions_shown(self):
        """The instructions page's thirteen lines."""
        return all(self.count(YELLOW, 100, y - 15, 700, y) > 80 for y in PAGE_LINES)

    def menu_items_shown(self):
        return (self.count(YELLOW, 330, 175, 470, 205) > 300 and self.count(YELLOW, 255, 275, 545, 305) > 500
                and self.count(YELLOW, 335, 375, 465, 405) > 300)

    def centred_hints_shown(self):
        return (self.count(GREEN, 20, 501, 180, 524) > 100          # "w - sus" about x 100
                and self.count(GREEN, 530, 536, 700, 566) > 100     # "b - back" about x 615
                and self.count(GREEN, 0, 568, 799, 599) == 0)

    def describe(self):
        """What the drawing area shows, in a few words: for a wait that gave up."""
        try:
            at = self.pixels(0, 0, 799, 599)
        except Exception as e:  # noqa: BLE001 -- whatever kept the look from being taken is the answer
            return "no picture (%s)" % e

        def count(colour, x0, y0, x1, y1, step=2):
            return sum(self.same(at(x, y), colour) for y in range(y0, y1 + 1, step) for x in range(x0, x1 + 1, step))
        seen = []
        cursors = [i for i, (x, y) in CURSOR.items() if self.square_is(x, y, CYAN, at)]
        if cursors:
            seen.append("the menu's cursor at item %s" % " and ".join(map(str, cursors)))
        if count(RED, 270, 70, 530, 105) > 100:
            seen.append("the title")
        if count(CYAN, 150, 75, 650, 106) > 20:
            seen.append("a line above the menu (a game's end)")
        if board_opened(at, self.same):
            seen.append("a game's board" + ("" if clock_shows_zero(at, self.same) else " (the clock not at 0)"))
        elif count(WHITE, 250, 150, 450, 450, step=5) > 0:
            seen.append("white on the board's place")
        boxes = [box for box, area in STIMULUS_AREA.items() if count(WHITE, *area) > 8]
        if boxes:
            seen.append("white in the stimulus area of box %s" % " and ".join(map(str, boxes)))
        if count(YELLOW, 100, 35, 700, 500, step=3) > 2000:
            seen.append("yellow text (the instructions or the menu)")
        colours = len({at(x, y) for y in range(0, 600, 7) for x in range(0, 800, 7)})
        return "%s; %d colours in a sample" % (", ".join(seen) or "nothing the game draws", colours)

    def wait_for(self, condition, what, timeout=10.0, after=0.0):
        """Waits until condition() holds (as wait_until); giving up, says
        what the screen showed."""
        return wait_until(condition, timeout=timeout, what=what, found=self.describe, after=after)

    def assert_for(self, condition, seconds, what):
        """condition() holds at every look over the seconds given of the
        screen's clock (the one its changes are timed by: a page's own)."""
        began = self.now()
        deadline = time.monotonic() + 10 * SLOWDOWN + seconds
        while True:
            held = self.now() - began
            if not condition():
                raise AssertionError("%s: not so %.2f s into the %.2f s" % (what, held, seconds))
            if held >= seconds:
                return
            if time.monotonic() > deadline:
                raise AssertionError("%s: the screen's clock came only %.2f s of %.2f s on" % (what, held, seconds))
            time.sleep(0.005)

    def wait_for_next_second(self):
        """Waits until a game's clock shows another second than at this
        look: every key sent before it has been taken by then, since a key
        that waits is taken before the next pass."""
        seen = self.image(*CLOCK_SECONDS)
        self.wait_for(lambda: self.image(*CLOCK_SECONDS) != seen, what="the game's clock at its next second",
                      timeout=2.0)

    def wait_for_board(self, timeout=10.0):
        """Looks until a game's board shows; fails unless the clock's 0
        shows in that same look."""
        looks = []

        def board_seen():
            looks.append(self.pixels(*OPENING_AREA))
            return board_opened(looks[-1], self.same)
        wait_until(board_seen, timeout=timeout, what="the board", found=self.describe)
        if not clock_shows_zero(looks[-1], self.same):
            raise AssertionError("the board showed without the clock's 0")


def _covers(canvas_size, device_size):
    """For each device pixel, the canvas pixels it covers and how much of it
    each covers, in 1 / (canvas_size * device_size) of the whole: two
    device_size x k arrays (the canvas pixels, the lengths; the lengths of
    each device pixel add up to canvas_size)."""
    most = -(-canvas_size // device_size) + 1
    pixels = numpy.zeros((device_size, most), dtype=numpy.int64)
    lengths = numpy.zeros((device_size, most), dtype=numpy.int64)
    for d in range(device_size):
        begin, end = d * canvas_size, (d + 1) * canvas_size
        for j, c in enumerate(range(begin // device_size, min(canvas_size, -(-end // device_size)))):
            pixels[d, j] = c
            lengths[d, j] = max(0, min(end, (c + 1) * device_size) - max(begin, c * device_size))
    return pixels, lengths


def scaled_picture(picture, size):
    """The rule for a screen whose scale is not 1, as the tests work it out:
    each device pixel the mean of the picture (800 x 600, RGB) over its
    square, rounded half up, in whole numbers: each canvas row mixed into
    the device's columns, then those rows into each device row."""
    width, height = size
    canvas = numpy.asarray(picture, dtype=numpy.int64)
    (columns, across), (rows, down) = _covers(800, width), _covers(600, height)
    mixed = sum(canvas[:, columns[:, j], :] * across[:, j, None] for j in range(columns.shape[1]))
    sums = sum(mixed[rows[:, j], :, :] * down[:, j, None, None] for j in range(rows.shape[1]))
    means = (sums + 240000) // 480000
    return Image.fromarray(means.astype(numpy.uint8), "RGB")
