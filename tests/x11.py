"""Driving the real zorvanta program in a real X window.

XServer starts a private Xvfb on a free display; keys go through the X
server's XTest extension (xdotool), as a player's keyboard would; pixels
are read back from the X server with XGetImage. Game starts the binary and
knows, from the calendar second it was seeded with, every stimulus it will
draw: the stimuli come from the C runtime's rand, the same one as here.
"""
import ctypes
import os
import subprocess
import tempfile
import time

from Xlib import X, XK, display, error, protocol
from Xlib.ext import xtest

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
# The board's upper edge, and the area from it through the clock ("Timp: "
# centred at (100, 200), the seconds at (200, 200)) to the first stimulus.
BOARD_TOP = (250, 450, 150)
OPENING_AREA = (40, 150, 450, 262)


def clock_shows_zero(at, same=lambda pixel, colour: pixel == colour):
    """Whether the pixels at(x, y) show "Timp: " and the seconds 0: on the
    digit's middle row two strokes of a ring, where a 1 has one."""
    label = any(same(at(x, y), WHITE) for y in range(182, 201) for x in range(45, 160))
    row = "".join("#" if same(at(x, 192), WHITE) else "." for x in range(185, 225))
    return label and len([run for run in row.split(".") if run]) == 2


def wait_for_board(look, same=lambda pixel, colour: pixel == colour, timeout=10.0):
    """Looks until a game's board shows (look() gives a function (x, y) ->
    pixel); fails unless the clock's 0 shows in that same look."""
    looks = []

    def board_seen():
        looks.append(look())
        return board_opened(looks[-1], same)
    wait_until(board_seen, timeout=timeout, what="the board")
    if not clock_shows_zero(looks[-1], same):
        raise AssertionError("the board showed without the clock's 0")


def board_opened(at, same=lambda pixel, colour: pixel == colour):
    """Whether the pixels at(x, y) show the board's upper edge and "1A" in
    the upper box."""
    x0, x1, y = BOARD_TOP
    left, top, right, bottom = STIMULUS_AREA[1]
    return (all(same(at(x, y), WHITE) for x in range(x0, x1 + 1))
            and sum(same(at(x, y), WHITE) for y in range(top, bottom + 1) for x in range(left, right + 1)) > 30)


class Screen:
    """Reading the game's drawing area, wherever it is shown: a subclass
    gives pixels(x0, y0, x1, y1), a function (x, y) -> (r, g, b), and may
    compare colours more loosely (same)."""

    def same(self, pixel, colour):
        return pixel == colour

    def pixel(self, x, y):
        return self.pixels(x, y, x, y)(x, y)

    def count(self, colour, x0, y0, x1, y1):
        at = self.pixels(x0, y0, x1, y1)
        return sum(self.same(at(x, y), colour) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1))

    def square_is(self, x, y, colour):
        """The outline of the 10 x 10 square with its top-left corner at (x, y)."""
        at = self.pixels(x, y, x + 10, y + 10)
        outline = [(x + i, y) for i in range(11)] + [(x + i, y + 10) for i in range(11)]
        outline += [(x, y + i) for i in range(1, 10)] + [(x + 10, y + i) for i in range(1, 10)]
        return all(self.same(at(px, py), colour) for px, py in outline)

    def cursor_at(self, item):
        """The cyan square beside the item, and no other square in cyan."""
        return all(self.square_is(*CURSOR[i], CYAN if i == item else BLACK) for i in CURSOR)


class XServer(Screen):
    """An Xvfb on a free display number, stopped on exit. At another depth
    than 24 bits, colours are read through the visual's masks and compared
    within a few steps of each channel."""

    def __init__(self, depth=24, arguments=(), size=(1024, 768)):
        self.depth = depth
        self.size = size
        self.arguments = list(arguments)
        # Where the game's drawing area starts on the screen: a window
        # manager frames the window and may move it. Areas are given in the
        # drawing area's coordinates.
        self.origin = (0, 0)
        # How many screen pixels square each pixel of the drawing area is.
        self.scale = 1

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            # -retro: a root window woven black and white, so that any part of
            # the game's window left unpainted shows.
            ["Xvfb", "-displayfd", str(write_end), "-retro", "-screen", "0", "%dx%dx%d" % (*self.size, self.depth),
             "-nolisten", "tcp", *self.arguments],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.display = display.Display(self.name)
        screen = self.display.screen()
        visual = next(v for d in screen.allowed_depths for v in d.visuals if v.visual_id == screen.root_visual)
        self.masks = (visual.red_mask, visual.green_mask, visual.blue_mask)
        pixmap_format = next(f for f in self.display.display.info.pixmap_formats if f.depth == self.depth)
        self.bytes_per_pixel = pixmap_format.bits_per_pixel // 8
        self.row_unit = pixmap_format.scanline_pad // 8  # rows of an image are padded to this
        return self

    def __exit__(self, *_):
        try:
            self.display.close()
        except Exception:  # the server may be gone already
            pass
        self.process.terminate()
        self.process.wait()

    def environment(self):
        env = dict(os.environ, DISPLAY=self.name, LANG="C.UTF-8")
        env.pop("XMODIFIERS", None)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def image(self, x0, y0, x1, y1):
        """The raw BGRX bytes of the screen pixels that show the area x0..x1
        by y0..y1."""
        root = self.display.screen().root
        ox, oy, s = *self.origin, self.scale
        return root.get_image(x0 * s + ox, y0 * s + oy, (x1 - x0 + 1) * s, (y1 - y0 + 1) * s, X.ZPixmap,
                              0xFFFFFFFF).data

    def pixels(self, x0, y0, x1, y1):
        """The area's pixels as a function (x, y) -> (r, g, b) in the drawing
        area's coordinates: at a scale, the top-left pixel of each block."""
        data = self.image(x0, y0, x1, y1)
        s = self.scale
        width = (x1 - x0 + 1) * s
        if self.depth == 24:
            def at(x, y):
                o = ((y - y0) * s * width + (x - x0) * s) * 4
                return (data[o + 2], data[o + 1], data[o])
            return at
        size = self.bytes_per_pixel
        stride = -(-width * size // self.row_unit) * self.row_unit
        def channel(value, mask):
            shift = (mask & -mask).bit_length() - 1
            return round(((value & mask) >> shift) * 255 / (mask >> shift))
        def at(x, y):
            o = (y - y0) * s * stride + (x - x0) * s * size
            value = int.from_bytes(data[o:o + size], "little")
            return tuple(channel(value, mask) for mask in self.masks)
        return at

    def same(self, pixel, colour):
        if self.depth == 24:
            return pixel == colour
        return all(abs(a - b) <= 4 for a, b in zip(pixel, colour))

    def start_window_manager(self, command):
        """Starts a window manager on the server; returns its process once it
        manages new windows. Its supporting-window property is no sign:
        openbox sets it some 20 ms before it takes map requests, and drops
        those that come between (a game's window is then never shown, and
        SDL waits for it forever). So probe windows are mapped until one is
        put in a frame."""
        manager = subprocess.Popen(command, env=self.environment(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        root = self.display.screen().root

        def probe_managed():
            probe = root.create_window(0, 0, 10, 10, 0, X.CopyFromParent)
            probe.map()
            try:
                wait_until(lambda: probe.query_tree().parent != root, timeout=0.5)
                return True
            except AssertionError:
                return False
            finally:
                probe.destroy()
                self.display.sync()
        wait_until(probe_managed, what="the window manager")
        return manager

    def find_window(self, title, shown=False):
        """The first window with the title (and, when shown is true, mapped
        and viewable), or None."""
        def walk(window):
            try:
                children = window.query_tree().children
            except error.BadWindow:  # gone meanwhile
                return None
            for child in children:
                try:
                    if child.get_wm_name() == title and (
                            not shown or child.get_attributes().map_state == X.IsViewable):
                        return child
                except error.BadWindow:
                    continue
                found = walk(child)
                if found:
                    return found
            return None
        return walk(self.display.screen().root)

    def keys(self, *names):
        """Presses each key (xdotool names, e.g. "s", "space", "shift+a") in turn."""
        subprocess.run(["xdotool", "key", "--delay", "1", *names], env=self.environment(), check=True)

    def storm(self, names, on_the_way=None):
        """Presses and releases each key (X keysym names) as fast as the X
        server takes them, in batches that it can queue; on_the_way runs once,
        halfway through."""
        codes = {n: self.display.keysym_to_keycode(XK.string_to_keysym(n)) for n in set(names)}
        for i, name in enumerate(names):
            xtest.fake_input(self.display, X.KeyPress, codes[name])
            xtest.fake_input(self.display, X.KeyRelease, codes[name])
            if i % 500 == 499:
                self.display.sync()
            if on_the_way and i == len(names) // 2:
                on_the_way()
        self.display.sync()

    def type_text(self, text):
        subprocess.run(["xdotool", "type", "--delay", "1", text], env=self.environment(), check=True)

    def bind_letters(self, keycodes, letters):
        """Puts letters on keys, lower case on the key and upper case with
        Shift, as a keyboard layout does; returns {letter: (keycode, shift)}.
        Done before the program starts, so that it reads the new keymap."""
        pairs = []
        for letter in letters:
            if letter.lower() != letter and letter.lower() in letters:
                continue
            upper = letter.upper() if letter.upper() != letter and letter.upper() in letters else None
            pairs.append((letter, upper))
        assert len(pairs) <= len(keycodes), "not enough keys for the letters"
        placed = {}
        for keycode, (lower, upper) in zip(keycodes, pairs):
            syms = [keysym_of(lower), keysym_of(upper) if upper else 0]
            self.display.change_keyboard_mapping(keycode, [syms * 2])
            placed[lower] = (keycode, False)
            if upper:
                placed[upper] = (keycode, True)
        self.display.sync()
        return placed

    def spare_keycodes(self):
        """Keys the scenarios never press: the media keys, less any modifier."""
        modifiers = {code for codes in self.display.get_modifier_mapping() for code in codes}
        return [code for code in range(150, 256) if code not in modifiers]

    def press_placed(self, placed, letters):
        shift = self.display.keysym_to_keycode(XK.XK_Shift_L)
        for letter in letters:
            keycode, shifted = placed[letter]
            if shifted:
                xtest.fake_input(self.display, X.KeyPress, shift)
            xtest.fake_input(self.display, X.KeyPress, keycode)
            xtest.fake_input(self.display, X.KeyRelease, keycode)
            if shifted:
                xtest.fake_input(self.display, X.KeyRelease, shift)
        self.display.sync()

    def request_close(self, window):
        """What a window manager sends when the player clicks the close button."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()


def keysym_of(letter):
    """The X keysym of a character: Latin-1 as is, the rest as Unicode keysyms."""
    cp = ord(letter)
    return cp if cp <= 0xFF else 0x1000000 + cp


def wait_until(condition, timeout=10.0, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.005)
    raise AssertionError("timed out waiting for " + what)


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
    """A game's board as a player sees it: server is the Screen it shows on,
    which takes keys (keys(*names)); stimuli, every stimulus the program
    will draw; drawn counts the stimuli drawn so far in the run (the
    generator is seeded once, so the count runs on from game to game);
    current is the stimulus on the board."""

    @property
    def following(self):
        return self.stimuli[self.drawn]

    def advance(self, count=1):
        """count trials made by keys already sent."""
        self.drawn += count
        self.current = self.stimuli[self.drawn - 1]

    def open_game(self):
        """Space on "1.Start": returns the moment the board was seen. "1A"
        is drawn last of the board, and the clock's 0 by the pass after:
        both come in one copy, so the first look that shows the board shows
        the 0 as well."""
        server = self.server
        server.keys("space")
        wait_for_board(lambda: server.pixels(*OPENING_AREA), server.same)
        self.current = (1, 1, "A")
        return time.monotonic()

    def stimulus_shown_in(self, box):
        other = 2 if box == 1 else 1
        return self.server.count(WHITE, *STIMULUS_AREA[box]) > 30 and self.server.count(WHITE, *STIMULUS_AREA[other]) == 0

    def trials(self, *keys, count=1):
        """Presses keys that each make count trials (one for most keys) and waits until
        the last stimulus is in its box."""
        self.server.keys(*keys)
        self.advance(len(keys) * count)
        box = self.current[0]
        wait_until(lambda: self.stimulus_shown_in(box), what="the stimulus in box %d" % box)
        time.sleep(0.05)  # the same box may already have shown the stimulus before

    def lost(self):
        return self.server.count(CYAN, 300, 75, 500, 106) > 50 and self.server.cursor_at(1)

    def decisive_after(self, count):
        """Whether the stimulus count trials on takes another answer than the
        two before it and the two after it: keys one or two short or long
        would then give a wrong answer."""
        answers = [right_answer(self.stimuli[self.drawn + count - 1 + d]) for d in (-2, -1, 0, 1, 2)]
        return all(a != answers[2] for i, a in enumerate(answers) if i != 2)


class ScoreZeroChecks:
    """For test cases whose game (self.game, a Board) is played at score 0,
    where a key taken for a wrong answer would end it at once."""

    def assert_still_playing(self):
        time.sleep(0.1)
        self.assertFalse(self.game.lost())
        self.assertEqual(self.game.server.count(WHITE, 250, 150, 450, 150), 201)

    def back_to_zero(self):
        """From a score of 1, after a checking answer that was right."""
        self.game.trials(wrong_answer(self.game.current))
        self.assert_still_playing()

    def skip_to(self, condition):
        while not condition():
            self.game.trials("x")


class Game(Board):
    """The zorvanta program on the X server, its first screen up and focused.
    command is the binary, or a list (a program under Wine); generator is
    the C runtime's rand that the program seeds; start_within, the seconds
    the first screen may take."""

    def __init__(self, server, command, extra_env=None, generator=glibc_rand, start_within=10.0):
        self.server = server
        env = dict(server.environment(), **(extra_env or {}))
        command = command if isinstance(command, list) else [command]
        while True:
            before = int(time.time())
            # Standard error in a file: a process the program starts (Wine's
            # desktop) may keep it open long after the program ends.
            self.errors = tempfile.TemporaryFile()
            self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=self.errors)
            wait_until(lambda: self.place_drawing_area() and server.cursor_at(1), timeout=start_within,
                       what="the first screen")
            if int(time.time()) == before:
                break
            # Seeded in one of two seconds: start again, at the beginning
            # of a second, to know which.
            self.stop()
            wait_until(lambda: not server.cursor_at(1), what="the window to go")
            time.sleep(1 - time.time() % 1)
        self.stimuli = stimuli_for_seed(before, 30000, generator)
        self.drawn = 0
        self.current = None
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        server.display.sync()

    def place_drawing_area(self):
        """Finds the window and where it is now; true once both are known.
        Looked up afresh each time: a window manager may move it, and a
        program started again has a new one."""
        self.window = self.server.find_window("Windows BGI")
        if self.window is None:
            return False
        try:
            place = self.window.translate_coords(self.server.display.screen().root, 0, 0)
        except error.BadWindow:  # the window went away meanwhile
            return False
        self.server.origin = (-place.x, -place.y)
        return True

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
