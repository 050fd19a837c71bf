"""Driving the real zorvanta program on a Wayland desktop: sway on a
headless output, with Xwayland for X11 clients.

sway refuses to run as root: as root, sway, the program, the key typist
and the screenshots all run as the unprivileged user nobody, with a
runtime folder of their own.

On a loaded machine sway and its Xwayland get the processor seldom, and
sway's single loop waits for Xwayland's answers while it takes Xwayland as
its window manager: the program starts only once that is done, and the
suite asks sway over its IPC socket itself, with a bound that grows with
the slowdown, rather than with swaymsg, which gives up after a fixed 3 s
and would start three processes for each of the many looks at the tree.
"""
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time

from PIL import Image

import processes
from game_model import SLOWDOWN, wait_until
from program import SEED, Program, clock_fixed_at
from screen import Screen

APP_ID = "org.zorvanta.Zorvanta"
# sway's IPC: each message a header (magic, payload length, type; in the
# machine's byte order) and a JSON payload.
IPC_MAGIC = b"i3-ipc"
IPC_HEADER = struct.Struct("=6sII")
RUN_COMMAND, GET_TREE = 0, 4


def as_player(env, command):
    """The command in exactly that environment, as the unprivileged user
    when the suite runs as root."""
    # setpriv executes the command itself: stopping it stops the command.
    drop = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"]
    command = ["env", "-i", *("%s=%s" % kv for kv in env.items()), *command]
    return drop + command if os.geteuid() == 0 else command


class Sway:
    """sway on one headless output of 1024 x 768 (in the desktop's units:
    at scale 2 it has 2048 x 1536 pixels), or on the outputs of the sizes
    given, side by side from the left (HEADLESS-1, HEADLESS-2, ...);
    Xwayland started with it."""

    def __init__(self, scale=1, outputs=((1024, 768),)):
        self.scale, self.outputs = scale, outputs

    def __enter__(self):
        self.folder = tempfile.mkdtemp()
        os.chmod(self.folder, 0o700)
        if os.geteuid() == 0:
            shutil.chown(self.folder, "nobody", "nogroup")
        config = os.path.join(self.folder, "config")
        with open(config, "w") as f:
            left = 0
            for number, (width, height) in enumerate(self.outputs, 1):
                f.write("output HEADLESS-%d resolution %dx%d position %d 0 scale %d\n"
                        % (number, width * self.scale, height * self.scale, left, self.scale))
                left += width
            f.write("xwayland force\n")
        os.chmod(config, 0o644)
        self.env = {"PATH": os.environ["PATH"], "HOME": self.folder, "XDG_RUNTIME_DIR": self.folder,
                    "LANG": "C.UTF-8", "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                    "WLR_HEADLESS_OUTPUTS": str(len(self.outputs)), "WLR_RENDERER": "pixman",
                    processes.TAG: os.environ[processes.TAG]}
        # A sanitizer build's options reach the program too, but for the leak
        # check at its end: that stops the program's threads with ptrace,
        # which a program started under another user does not allow, and it
        # would wait for ever.
        self.env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        if "ASAN_OPTIONS" in self.env and os.geteuid() == 0:
            self.env["ASAN_OPTIONS"] += ":detect_leaks=0"
            self.env.pop("LSAN_OPTIONS", None)
        self.process = processes.start(as_player(self.env, ["sway", "-c", config]),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.wait_ready()
        except BaseException:  # a test's clean-up comes only after its set-up
            self.__exit__()
            raise
        return self

    def wait_ready(self):
        # sway makes the Wayland socket first and its own IPC socket a moment later.
        wait_until(lambda: self.socket("wayland-") and self.socket("sway-ipc"), what="sway's sockets")
        self.env["WAYLAND_DISPLAY"] = self.socket("wayland-")
        self.env["SWAYSOCK"] = os.path.join(self.folder, self.socket("sway-ipc"))
        self.env["DISPLAY"] = wait_until(self.xwayland_display, what="sway's Xwayland display")
        wait_until(self.xwayland_managed, what="Xwayland up, with sway its window manager")

    def __exit__(self, *_):
        # sway and what it started (Xwayland), which may outlive a sway killed.
        processes.stop(self.process)
        shutil.rmtree(self.folder, ignore_errors=True)

    def socket(self, prefix):
        """The name of the socket in sway's folder that begins with prefix, or None."""
        names = [n for n in os.listdir(self.folder) if n.startswith(prefix) and not n.endswith(".lock")]
        return names[0] if names else None

    def xwayland_display(self):
        """The X display sway opened for its Xwayland (the lock file of
        which names sway's process, in digits ended by a NUL), or None
        until it has."""
        for lock in os.listdir("/tmp"):
            if lock.startswith(".X") and lock.endswith("-lock"):
                try:
                    with open(os.path.join("/tmp", lock)) as f:
                        owner = f.read().strip(" \n\0")
                except OSError:  # another server's, just gone
                    continue
                if owner == str(self.process.pid):
                    return ":" + lock[2:-len("-lock")]
        return None

    def xwayland_managed(self):
        """Whether sway has taken Xwayland as its window manager, which
        marks the root window once it has."""
        found = self.run(["xprop", "-display", self.env["DISPLAY"], "-root", "_NET_SUPPORTING_WM_CHECK"],
                         check=False).stdout
        return b"window id" in found

    def state_x11_scale(self, dpi):
        """Writes Xft.dpi (bytes) into Xwayland's resource database, as a
        desktop's settings do for its X11 programs."""
        self.run(["xprop", "-display", self.env["DISPLAY"], "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                  "RESOURCE_MANAGER", "Xft.dpi:\t%s\n" % dpi.decode()])

    def run(self, command, check=True, **kwargs):
        return processes.run(as_player(self.env, command), "%s to answer from sway" % command[0],
                             check=check, capture_output=True, **kwargs)

    def ask(self, kind, payload="", timeout=10.0):
        """sway's answer (JSON) to one IPC message, within timeout seconds
        (times the slowdown)."""
        bound = timeout * SLOWDOWN
        deadline = time.monotonic() + bound
        data = payload.encode()
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as ipc:

            def receive(size):
                got = b""
                while len(got) < size:
                    ipc.settimeout(max(0.001, deadline - time.monotonic()))
                    chunk = ipc.recv(size - len(got))
                    if not chunk:
                        raise AssertionError("sway closed its IPC connection before it answered")
                    got += chunk
                return got

            try:
                ipc.settimeout(bound)
                ipc.connect(self.env["SWAYSOCK"])
                ipc.sendall(IPC_HEADER.pack(IPC_MAGIC, len(data), kind) + data)
                magic, length, _ = IPC_HEADER.unpack(receive(IPC_HEADER.size))
                if magic != IPC_MAGIC:
                    raise AssertionError("sway answered with a header of %r" % magic)
                return json.loads(receive(length))
            except socket.timeout:
                raise AssertionError("waited %.1f s for sway to answer IPC message %d" % (bound, kind)) from None

    def command(self, text):
        """Runs one of sway's commands; fails with sway's error if it did not."""
        results = self.ask(RUN_COMMAND, text)
        failed = [r.get("error", "") for r in results if not r["success"]]
        if failed:
            raise AssertionError("sway refused %r: %s" % (text, "; ".join(failed)))

    def screen(self, x=0, y=0, width=1024, height=768):
        """What the output shows of the area (in the desktop's units), as an
        RGB image of its pixels; uncompressed, for a quick look."""
        ppm = self.run(["grim", "-t", "ppm", "-g", "%d,%d %dx%d" % (x, y, width, height), "-"]).stdout
        with tempfile.SpooledTemporaryFile() as f:
            f.write(ppm)
            f.seek(0)
            return Image.open(f).convert("RGB")

    def view(self, matches):
        """The content rectangle (x, y, width, height) of the first view for
        which matches(node) holds, or None."""
        tree = self.ask(GET_TREE)
        nodes = [tree]
        while nodes:
            node = nodes.pop()
            if matches(node):
                r, w = node["rect"], node["window_rect"]
                return (r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None


class SwayScreen(Screen):
    """The drawing area as sway's output shows it, found by the window's
    place in sway's tree (matches(node) tells the game's node), read with
    grim; keys typed by one typist (tests/wayland/typist.c) for all the
    scenario's keys, since SDL 2.26 takes the keymap of the first virtual
    keyboard it meets only."""

    def __init__(self, sway, matches):
        self.sway, self.matches = sway, matches
        self.typist = None

    def place(self):
        """Where the drawing area is in the desktop's units, and how many
        of them a canvas pixel takes each way: more than one where the
        window is a whole multiple of 800 x 600 of them (an X11 window at
        the scale Xft.dpi states)."""
        x, y, width, height = self.sway.view(self.matches)
        units = width // 800
        return x, y, units if units > 1 and (width, height) == (800 * units, 600 * units) else 1

    def shown(self):
        """The drawing area as the output's pixels show it: the top-left
        800 x 600 canvas pixels of the window's content, times the
        output's scale."""
        x, y, units = self.place()
        return self.sway.screen(x, y, 800 * units, 600 * units)

    def picture(self):
        """At a scale above 1, one pixel of each block."""
        return self.shown().resize((800, 600), Image.NEAREST)

    def pixels(self, x0, y0, x1, y1):
        """The area alone, one pixel of each block."""
        x, y, units = self.place()
        width, height = x1 - x0 + 1, y1 - y0 + 1
        pixels = self.sway.screen(x + x0 * units, y + y0 * units, width * units, height * units).resize(
            (width, height), Image.NEAREST).load()
        return lambda px, py: pixels[px - x0, py - y0]

    def image(self, x0, y0, x1, y1):
        return self.picture().crop((x0, y0, x1 + 1, y1 + 1)).tobytes()

    def keys(self, *names):
        self.typist.stdin.write(" ".join(names) + "\n")
        self.typist.stdin.flush()
        typed = self.typist_lines.next("the typist to type " + " ".join(names))
        if typed != "typed":
            raise AssertionError("the typist could not type %s (it said %r)" % (" ".join(names), typed))

    def start_typist(self):
        """Before the program starts: SDL 2.26 on Wayland crashes (in
        libxkbcommon) when a key comes right after a new keyboard's keymap,
        which a player's keyboard never sends that way. The program meets
        the typist's keyboard, with its keymap, as it starts; its first key
        comes after its first screen."""
        typist = shutil.copy(os.environ["ZORVANTA_TYPIST"], os.path.join(self.sway.folder, "typist"))
        self.typist = processes.start(as_player(self.sway.env, [typist]), stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, text=True)
        self.typist_lines = processes.Lines(self.typist.stdout)
        ready = self.typist_lines.next("the typist's keyboard and its keymap in sway")
        if ready != "ready":
            raise AssertionError("the typist did not start (it said %r)" % ready)

    def stop_typist(self):
        if self.typist:
            try:
                self.typist.stdin.close()
                processes.end(self.typist, "the typist to end once its input closed")
            finally:
                self.typist.stdout.close()
                self.typist = None


class SwayGame(Program):
    """The program on sway, natively (x11=False) or through Xwayland, its
    first screen up; with both, offered the two."""

    def __init__(self, sway, binary, x11=False, both=False):
        self.sway, self.x11 = sway, x11
        # A copy in sway's folder, which the unprivileged user can reach
        # wherever the build is.
        binary = shutil.copy(binary, os.path.join(sway.folder, "zorvanta"))
        env = dict(sway.env)
        if not (x11 or both):
            env.pop("DISPLAY")
        if x11:
            env.pop("WAYLAND_DISPLAY")
            matches = lambda node: (node.get("window_properties") or {}).get("class") == APP_ID  # noqa: E731
        else:
            matches = lambda node: node.get("app_id") == APP_ID  # noqa: E731
        env.update(clock_fixed_at(SEED, binary))
        super().__init__(SwayScreen(sway, matches), as_player(env, [binary]), None)

    def before_start(self):
        self.screen.start_typist()

    def first_screen(self, timeout):
        wait_until(lambda: self.sway.view(self.screen.matches) is not None, timeout=timeout,
                   what="the window in sway's tree")
        self.screen.wait_for(lambda: self.screen.cursor_at(1), timeout=timeout, what="the first screen")

    def request_close(self):
        kill = "[class=%s] kill" if self.x11 else "[app_id=%s] kill"
        self.sway.command(kill % APP_ID)

    def stop(self):
        self.screen.stop_typist()
        super().stop()
