"""The X11 driver: the real zorvanta program in a real X window.

XServer starts a private Xvfb on a free display; keys go through the X
server's XTest extension (xdotool), as a player's keyboard would; pixels
are read back from the X server with XGetImage. Game is the program on it.
"""
import os
import select
import subprocess
import time

from PIL import Image
from Xlib import X, XK, Xatom, display, error, protocol
from Xlib.ext import xtest

import processes
from game_model import SLOWDOWN, glibc_rand, wait_until
from program import SEED, Program, clock_fixed_at
from screen import Screen


class XServer(Screen):
    """An Xvfb on a free display number, stopped on exit. At another depth
    than 24 bits, colours are read through the visual's masks and compared
    within a few steps of each channel."""

    def __init__(self, depth=24, arguments=(), size=(1024, 768), existing=None, first_display=0):
        """existing: the name of a server that runs already (":5"), which
        this one connects to and leaves running; first_display: the lowest
        display number to take (a server that outlives many others keeps
        clear of the low numbers they come and go on)."""
        self.existing = existing
        self.name = existing
        self.first_display = first_display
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
        if self.existing:
            self.process = None
            return self.connect(self.existing)
        if not self.first_display:
            return self.connect(self.start_server([]))
        # Given a display number, Xvfb takes that one or none.
        for number in range(self.first_display, self.first_display + 100):
            if not os.path.exists("/tmp/.X%d-lock" % number):
                try:
                    return self.connect(self.start_server([":%d" % number]))
                except RuntimeError:
                    continue
        raise RuntimeError("no free display number from %d" % self.first_display)

    def start_server(self, display):
        """Starts Xvfb (on the display given, else the first free one);
        returns the display's name."""
        read_end, write_end = os.pipe()
        self.process = processes.start(
            # -retro: a root window woven black and white, so that any part of
            # the game's window left unpainted shows.
            ["Xvfb", *display, "-displayfd", str(write_end), "-retro", "-screen", "0",
             "%dx%dx%d" % (*self.size, self.depth), "-nolisten", "tcp", *self.arguments],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10 * SLOWDOWN
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([pipe], [], [], max(0, deadline - time.monotonic()))
                chunk = pipe.read(1) if ready else b""
                if not chunk:
                    processes.stop(self.process)
                    raise RuntimeError("Xvfb did not start" if ready else "Xvfb gave no display number in time")
                number += chunk
        return ":" + number.decode().strip()

    def connect(self, name):
        self.name = name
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
        if self.process:
            processes.stop(self.process)
            # A server killed under the game leaves its lock and socket,
            # unless another server has taken the number since.
            number = self.name[1:]
            try:
                with open("/tmp/.X%s-lock" % number) as lock:
                    ours = int(lock.read().strip() or 0) == self.process.pid
            except (OSError, ValueError):
                ours = False
            if ours:
                for path in ("/tmp/.X11-unix/X%s" % number, "/tmp/.X%s-lock" % number):
                    if os.path.exists(path):
                        os.remove(path)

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

    def shown(self, size=None, box=None):
        """The drawing area as the screen's pixels show it, at the scale (or
        of the size given; or the box of it given, left, top, right and
        bottom in screen pixels): an RGB image (24 bits)."""
        width, height = size or (800 * self.scale, 600 * self.scale)
        left, top, right, bottom = box or (0, 0, width, height)
        ox, oy = self.origin
        data = self.display.screen().root.get_image(ox + left, oy + top, right - left, bottom - top, X.ZPixmap,
                                                    0xFFFFFFFF).data
        return Image.frombytes("RGB", (right - left, bottom - top), data, "raw", "BGRX")

    def shows(self, picture):
        """Whether the drawing area shows the picture (an RGB image of its
        size): first the part around the first item, and the whole only
        where that part matches, since a look at a large window costs a
        busy machine most of a second."""
        width, height = picture.size
        part = (width * 290 // 800, height * 170 // 600, width * 480 // 800, height * 220 // 600)
        return (self.shown(picture.size, part).tobytes() == picture.crop(part).tobytes()
                and self.shown(picture.size).tobytes() == picture.tobytes())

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
        manager = processes.start(command, env=self.environment(), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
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
        processes.run(["xdotool", "key", "--delay", "1", *names], "xdotool to type " + " ".join(names),
                      env=self.environment(), check=True)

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

    def state_desktop_scale(self, dpi):
        """Writes Xft.dpi (bytes) into the server's resource database, as
        GNOME's and KDE's settings do on a scaled desktop."""
        d = self.display
        d.screen().root.change_property(d.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8, b"Xft.dpi:\t%s\n" % dpi)
        d.sync()

    def bind_letters(self, keycodes, letters, bind=True):
        """Puts letters on keys, lower case on the key and upper case with
        Shift, as a keyboard layout does; returns {letter: (keycode, shift)}.
        Done before the program starts, so that it reads the new keymap;
        with bind false, only says where they go."""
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
            if bind:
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


class Game(Program):
    """The zorvanta program on the X server, its first screen up and focused.
    command is the binary, or a list (a program under Wine); generator is
    the C runtime's rand that the program seeds; start_within, the seconds
    the first screen may take; plays, whether the test plays a game."""

    def __init__(self, server, command, extra_env=None, generator=glibc_rand, start_within=10.0, shown=None,
                 plays=False):
        """shown: whether the first screen shows, when not by its cursor."""
        command = command if isinstance(command, list) else [command]
        self.shown = shown or (lambda: server.cursor_at(1))
        env = dict(server.environment(), **clock_fixed_at(SEED, command[0]), **(extra_env or {}))
        super().__init__(server, command, env, generator, start_within, plays)
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        server.display.sync()

    @property
    def server(self):
        return self.screen

    def first_screen(self, timeout):
        wait_until(lambda: self.place_drawing_area() and self.shown(), timeout=timeout, what="the first screen",
                   found=self.describe_window)

    def describe_window(self):
        if self.window is None:
            return "no window"
        try:
            geometry = self.window.get_geometry()
        except error.BadWindow:
            return "a window that went away"
        return "a window of %d x %d showing %s" % (geometry.width, geometry.height, self.screen.describe())

    def place_drawing_area(self):
        """Finds the window and where it is now; true once both are known.
        Looked up afresh each time: a window manager may move it, and a
        program started again has a new one."""
        self.window = self.screen.find_window("Windows BGI")
        if self.window is None:
            return False
        try:
            place = self.window.translate_coords(self.screen.display.screen().root, 0, 0)
        except error.BadWindow:  # the window went away meanwhile
            return False
        self.screen.origin = (-place.x, -place.y)
        return True


def screens_of(command, start_within=10.0):
    """The first screen and the instructions page ("2.Instructiuni") of the
    program the command starts (a list, or a Linux build's file), each as an
    RGB image, from its window in an X server of its own."""
    with XServer() as server:
        game = Game(server, command, start_within=start_within)
        try:
            first = server.shown()
            server.keys("s", "space")
            server.wait_for(server.instructions_shown, what="the instructions page")
            return first, server.shown()
        finally:
            game.stop()


def first_screen_of(binary):
    """The first screen of the Linux build, as an RGB image."""
    return screens_of(binary)[0]
