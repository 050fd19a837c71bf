"""Driving the real zorvanta program on a Wayland desktop: sway on a
headless output, with Xwayland for X11 clients.

sway refuses to run as root: as root, sway, the program, the key typist
and the screenshots all run as the unprivileged user nobody, with a
runtime folder of their own.
"""
import json
import os
import shutil
import subprocess
import tempfile
import time

from PIL import Image

from xwindow import CURSOR, CYAN, stimuli_for_seed, wait_until

APP_ID = "org.zorvanta.Zorvanta"


def as_player(env, command):
    """The command in exactly that environment, as the unprivileged user
    when the suite runs as root."""
    # setpriv executes the command itself: stopping it stops the command.
    drop = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"]
    command = ["env", "-i", *("%s=%s" % kv for kv in env.items()), *command]
    return drop + command if os.geteuid() == 0 else command


class Sway:
    """sway on one headless output of 1024 x 768 (in the desktop's units:
    at scale 2 it has 2048 x 1536 pixels), Xwayland started with it."""

    def __init__(self, scale=1):
        self.scale = scale

    def __enter__(self):
        self.folder = tempfile.mkdtemp()
        os.chmod(self.folder, 0o700)
        if os.geteuid() == 0:
            shutil.chown(self.folder, "nobody", "nogroup")
        config = os.path.join(self.folder, "config")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution %dx%d scale %d\nxwayland force\n"
                    % (1024 * self.scale, 768 * self.scale, self.scale))
        os.chmod(config, 0o644)
        self.env = {"PATH": os.environ["PATH"], "HOME": self.folder, "XDG_RUNTIME_DIR": self.folder,
                    "LANG": "C.UTF-8", "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                    "WLR_RENDERER": "pixman"}
        # A sanitizer build's options reach the program too, but for the leak
        # check at its end: that stops the program's threads with ptrace,
        # which a program started under another user does not allow, and it
        # would wait for ever.
        self.env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        if "ASAN_OPTIONS" in self.env and os.geteuid() == 0:
            self.env["ASAN_OPTIONS"] += ":detect_leaks=0"
            self.env.pop("LSAN_OPTIONS", None)
        self.process = subprocess.Popen(as_player(self.env, ["sway", "-c", config]),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        # sway makes the Wayland socket first and its own IPC socket a moment later.
        wait_until(lambda: self.socket("wayland-") and self.socket("sway-ipc"), what="sway's sockets")
        self.env["WAYLAND_DISPLAY"] = self.socket("wayland-")
        self.env["SWAYSOCK"] = os.path.join(self.folder, self.socket("sway-ipc"))
        wait_until(lambda: self.xwayland_display() is not None, what="Xwayland")
        return self

    def __exit__(self, *_):
        # sway and what it started (Xwayland), which may outlive a sway killed.
        try:
            os.killpg(self.process.pid, 15)
        except ProcessLookupError:
            pass
        self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def socket(self, prefix):
        """The name of the socket in sway's folder that begins with prefix, or None."""
        names = [n for n in os.listdir(self.folder) if n.startswith(prefix) and not n.endswith(".lock")]
        return names[0] if names else None

    def xwayland_display(self):
        """The X display that sway's Xwayland serves, once sway says; until
        then None, and sway is asked again (the answer is written whole)."""
        path = os.path.join(self.folder, "display")
        name = ""
        if os.path.exists(path):
            with open(path) as f:
                name = f.read().strip()
        if not name:
            self.run(["swaymsg", "exec", "printenv DISPLAY > {0}/display.new && mv {0}/display.new {0}/display"
                      .format(self.folder)], check=False)
        return name or None

    def run(self, command, check=True, **kwargs):
        return subprocess.run(as_player(self.env, command),
                              check=check, capture_output=True, **kwargs)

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
        tree = json.loads(self.run(["swaymsg", "-t", "get_tree", "-r"]).stdout)
        nodes = [tree]
        while nodes:
            node = nodes.pop()
            if matches(node):
                r, w = node["rect"], node["window_rect"]
                return (r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None


class SwayGame:
    """The program on sway, natively (x11=False) or through Xwayland, its
    first screen up; with both, offered the two. Only the first wtype run reaches the program (SDL 2.26
    ignores the virtual keyboards that come after it), so a scenario types
    all its keys in one run, with pauses in which it looks at the screen."""

    def __init__(self, sway, binary, x11=False, both=False):
        self.sway = sway
        # A copy in sway's folder, which the unprivileged user can reach
        # wherever the build is.
        binary = shutil.copy(binary, os.path.join(sway.folder, "zorvanta"))
        env = dict(sway.env)
        if both:  # both offered; the window is looked for on Wayland
            env["DISPLAY"] = sway.xwayland_display()
        if x11:
            env.pop("WAYLAND_DISPLAY")
            env["DISPLAY"] = sway.xwayland_display()
            self.matches = lambda node: (node.get("window_properties") or {}).get("class") == APP_ID
        else:
            self.matches = lambda node: node.get("app_id") == APP_ID
        while True:
            before = int(time.time())
            self.process = subprocess.Popen(as_player(env, [binary]),
                                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            wait_until(lambda: sway.view(self.matches) is not None, what="the window in sway's tree")
            # A Wayland window joins the tree with its first frame, which
            # the program draws after seeding; an X11 one when it is mapped,
            # before. Waiting for a look at the first screen as well would
            # take the start past its second most times at a scale of 2.
            seeded_by = time.time() if not x11 else None
            wait_until(lambda: self.cursor_at(1), what="the first screen")
            if int(seeded_by or time.time()) == before:
                break
            # Seeded in one of two seconds: start again, at the beginning of
            # a second, to know which.
            self.stop()
            time.sleep(1 - time.time() % 1)
        self.stimuli = stimuli_for_seed(before, 1000)
        self.typist = None

    def pixels(self):
        """The drawing area as the output's pixels show it: the top-left
        800 x 600 of the window's content, times the output's scale."""
        x, y, _, _ = self.sway.view(self.matches)
        return self.sway.screen(x, y, 800, 600)

    def picture(self):
        """The drawing area, 800 x 600: at a scale above 1, one pixel of
        each block."""
        return self.pixels().resize((800, 600), Image.NEAREST)

    def look(self):
        """The drawing area as a function (x, y) -> (r, g, b)."""
        pixels = self.picture().load()
        return lambda x, y: pixels[x, y]

    def cursor_at(self, item, picture=None):
        picture = picture or self.picture()
        x, y = CURSOR[item]
        outline = [(x + i, y) for i in range(11)] + [(x + i, y + 10) for i in range(11)]
        outline += [(x, y + i) for i in range(1, 10)] + [(x + 10, y + i) for i in range(1, 10)]
        return all(picture.getpixel(p) == CYAN for p in outline)

    def lost(self, picture=None):
        """ "Ai pierdut." above the menu, the cursor beside "1.Start"."""
        picture = picture or self.picture()
        title = picture.crop((300, 75, 501, 107)).getdata()
        return sum(p == (0, 128, 128) for p in title) > 50 and self.cursor_at(1, picture)

    def type(self, *steps):
        """Types the steps in one wtype run, in the background: a string is
        typed as it stands, a number pauses that many milliseconds. The run
        begins with a second's pause: SDL 2.26 on Wayland crashes (in
        libxkbcommon) when a key comes right after a new keyboard's keymap,
        which a player's keyboard never sends that way."""
        command = ["wtype", "-s", "1000"]
        for step in steps:
            command += ["-s", str(step)] if isinstance(step, int) else [step]
        self.typist = subprocess.Popen(as_player(self.sway.env, command),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def exit_status(self, timeout=5.0):
        return self.process.wait(timeout=timeout)

    def ending(self, timeout=5.0):
        """The exit status and the lines on standard error, which stop then
        leaves alone."""
        status = self.process.wait(timeout=timeout)
        lines = self.process.stderr.read().decode(errors="replace").splitlines()
        self.process.stderr.close()
        return status, lines

    def stop(self):
        """Ends the program and the typist; fails if the program wrote
        anything to standard error."""
        for process in (self.process, getattr(self, "typist", None)):
            if process and process.poll() is None:
                process.kill()
                process.wait()
        if self.process.stderr.closed:
            return
        errors = self.process.stderr.read().decode(errors="replace")
        self.process.stderr.close()
        if errors:
            raise AssertionError("the program wrote to standard error:\n" + errors)
