#!/usr/bin/python3
"""Every performance figure of zorvanta, each beside its budget.

In process (Google Benchmark, build/game_benchmark on the headless layer):
a pass of the main loop on the menu and during a game, one judged key.
In the real window under a private Xvfb: start-up, key to screen, the
time-out, the whole process's processor use while nothing changes, and
resident memory. On Wayland (sway's headless output): start-up and key to
screen, as the program's own Wayland messages time them.

Usage: scripts/benchmark.py [BUILD_DIR]   (default build; run scripts/build.sh first)
       scripts/benchmark.py --wine [ZIP]  (the Windows build under Wine: its
                                           processor use at rest; default the
                                           zip in build-windows)
       scripts/benchmark.py --web [PAGE]  (the web build in Debian's Chromium,
                                           Firefox ESR and WebKitGTK: the
                                           page's bytes, plain and gzipped,
                                           and a first visit's; Lighthouse's
                                           mobile audit of its folder served
                                           plain and gzipped; in each browser
                                           load to the first screen, key to
                                           canvas, the browser's processor
                                           use at rest; default
                                           build-web/index.html)
Takes about a minute and a quarter (a whole game runs out its time);
under Wine under a minute; in the browsers about two and a half minutes.
Exits 1 if a figure is over its budget.
"""
import contextlib
import glob
import json
import re
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(ROOT, "tests", "scenarios"))

from Xlib import X, XK  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

import wine  # noqa: E402
from game_model import CURSOR, SLOWDOWN  # noqa: E402
from x11 import XServer  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
results = []


def report(figure, value, unit, budget, at_least=False):
    """The figure beside its budget: at most the budget, or at_least it."""
    ok = value >= budget if at_least else value <= budget
    results.append(ok)
    print("%-44s %9.2f %-3s %-8s %7.2f %-3s %s" % (figure, value, unit, "at least" if at_least else "budget",
                                                  budget, unit, "ok" if ok else ("UNDER" if at_least else "OVER")),
          flush=True)


def poll(condition, what, timeout=5.0, every=0.0001):
    """Looks every 0.1 ms or so (every, in seconds), leaving the processor to
    the X server and the program in between, for at most timeout seconds
    (times the slowdown); returns the moment the condition held. Giving up,
    it says what it waited for."""
    bound = timeout * SLOWDOWN
    deadline = time.monotonic() + bound
    while time.monotonic() < deadline:
        if condition():
            return time.monotonic()
        time.sleep(every)
    raise RuntimeError("waited %.1f s for %s" % (bound, what))


def cyan_square(server, item, scale=1.0):
    """The cursor's top edge at both ends, at the scale: the device pixels
    there lie wholly inside the edge's canvas pixels, so are its cyan."""
    x, y = CURSOR[item]
    left, right = int(x * scale), int((x + 10) * scale)
    data = server.display.screen().root.get_image(left, int(y * scale), right - left + 1, 1, X.ZPixmap,
                                                  0xFFFFFFFF).data
    return data[0:3] == bytes((128, 128, 0)) and data[-4:-1] == bytes((128, 128, 0))


def start(server, binary):
    process = subprocess.Popen([binary], env=server.environment(), stderr=subprocess.PIPE)
    return process


def press(server, name):
    code = server.display.keysym_to_keycode(XK.string_to_keysym(name))
    xtest.fake_input(server.display, X.KeyPress, code)
    xtest.fake_input(server.display, X.KeyRelease, code)
    server.display.sync()


def stop(process):
    process.kill()
    process.wait(timeout=10)


def ticks_of(stat_path):
    """The processor time, user and system, in clock ticks."""
    with open(stat_path) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmRSS")


# A state at rest is measured from so many seconds into it, past the last
# frames of what came before (a key's, a focus change's): the measurement's
# start, not a wait for anything.
SETTLE = 2


def use_over(seconds, *readers):
    """The processor use that each reader of ticks counts over the next
    seconds, in % of one core."""
    before = [read() for read in readers]
    time.sleep(seconds)
    return [100.0 * (read() - b) / TICKS / seconds for read, b in zip(readers, before)]


def at_rest(pid, what, seconds, budget):
    """The whole process's use over the seconds."""
    report("whole process, %s, over %d s" % (what, seconds),
           use_over(seconds, lambda: ticks_of("/proc/%d/stat" % pid))[0], "%", budget)


IN_PROCESS_BUDGETS_US = {
    "menu_pass": ("a pass on the menu (the cursor redrawn)", 1),
    "game_pass": ("a pass in a game (the clock redrawn)", 10),
    "judged_key": ("one judged key: new_trial and show_score", 50),
}


def start_up(server, binary, scale=1.0):
    """From the process's start to the first screen on the X server, median
    of 5: the cursor square is the last thing the first pass draws."""
    startups = []
    for _ in range(5):
        began = time.monotonic()
        process = start(server, binary)
        # Every millisecond: closer looks would hold up the X server.
        startups.append((poll(lambda: cyan_square(server, 1, scale), "the first screen", every=0.001) - began) * 1000)
        stop(process)
        poll(lambda: not cyan_square(server, 1, scale), "the stopped program's window to go")
    return statistics.median(startups)


def key_to_screen(server, scale=1.0):
    """The program's window focused, w and s moving the cursor between the
    first two items: the median and the 99th percentile of 300."""
    window = server.find_window("Windows BGI")
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    server.display.sync()
    latencies = []
    for i in range(300):
        key, item = ("s", 2) if i % 2 == 0 else ("w", 1)
        began = time.monotonic()
        press(server, key)
        latencies.append((poll(lambda: cyan_square(server, item, scale), "the cursor at item %d" % item) - began)
                         * 1000)
        time.sleep(0.003)  # a player's pace: the next key 3 ms after the last showed
    latencies.sort()
    return statistics.median(latencies), latencies[int(len(latencies) * 0.99) - 1]


def at_150_percent(binary, startup, key):
    """Start-up and key to screen on an X server whose desktop is at 150 %
    (Xft.dpi 144: a window of 1200 x 900, the canvas through the rule for
    scales), beside the same at 100 %."""
    with XServer(size=(2048, 1536)) as server:
        server.state_desktop_scale(b"144")
        scaled_startup = start_up(server, binary, 1.5)
        process = start(server, binary)
        poll(lambda: cyan_square(server, 1, 1.5), "the first screen")
        scaled_key = key_to_screen(server, 1.5)[0]
        stop(process)
    print("%-44s %9.2f ms" % ("start-up at 150 %, median of 5", scaled_startup))
    print("%-44s %9.2f ms" % ("key to screen at 150 %, median of 300", scaled_key))
    report("start-up at 150 % against 100 %", scaled_startup / startup, "x", 1.5)
    report("key to screen at 150 % against 100 %", scaled_key / key, "x", 1.5)


def in_process(build):
    out = subprocess.run([os.path.join(build, "game_benchmark"), "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    for run in json.loads(out)["benchmarks"]:
        name = run["run_name"]
        if run["aggregate_name"] != "median":
            continue
        microseconds = run["real_time"] / 1000 if run["time_unit"] == "ns" else run["real_time"]
        if name in IN_PROCESS_BUDGETS_US:
            figure, budget = IN_PROCESS_BUDGETS_US[name]
            report(figure, microseconds, "us", budget)
        else:
            print("%-44s %9.2f us (no budget)" % (name.replace("_", " "), microseconds))


def under_wine(zip_path):
    """The Windows build at rest under Wine, in a prefix of its own: the
    program's process, and Wine's server beside it (no budget)."""
    folder = tempfile.mkdtemp()
    prefix = os.path.join(os.path.dirname(os.path.abspath(zip_path)), "benchmark-prefix")
    try:
        with zipfile.ZipFile(zip_path) as z:
            z.extractall(folder)
        program = glob.glob(os.path.join(folder, "*", "zorvanta.exe"))[0]
        with XServer() as server:
            wine.start_server(server, prefix)
            wineserver = int(subprocess.run(["pgrep", "-n", "-f", "wineserver64"], capture_output=True, text=True,
                                            check=True).stdout.split()[0])
            process = subprocess.Popen([wine.WINE, program], env=wine.environment(server, prefix), **wine.QUIET)
            try:
                # The first program in a new prefix waits while Wine sets it up.
                poll(lambda: cyan_square(server, 1), "the first screen", timeout=60, every=0.05)
                window = server.find_window("Windows BGI")
                window.set_input_focus(X.RevertToParent, X.CurrentTime)
                server.display.sync()
                time.sleep(SETTLE)
                for what, seconds in (("idle menu", 10), ("game without keys", 20)):
                    if what != "idle menu":
                        press(server, "space")
                        time.sleep(SETTLE)
                    program_use, server_use = use_over(seconds, lambda: ticks_of("/proc/%d/stat" % process.pid),
                                                       lambda: ticks_of("/proc/%d/stat" % wineserver))
                    report("under Wine, whole process, %s, over %d s" % (what, seconds), program_use, "%", 2)
                    print("%-44s %9.2f %%   (no budget)" % ("under Wine, Wine's server meanwhile", server_use))
            finally:
                stop(process)
                wine.stop_server(server, prefix)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def descendants(pid):
    """The processes started, directly or not, by the process."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
    found, frontier = [], [pid]
    while frontier:
        parent = frontier.pop()
        children = [p for p, pp in parents.items() if pp == parent]
        found += children
        frontier += children
    return found


def ticks_of_all(pids):
    total = 0
    for pid in pids:
        try:
            total += ticks_of("/proc/%d/stat" % pid)
        except OSError:  # gone meanwhile
            pass
    return total


def in_the_browser(page_path):
    """The web build's page: its bytes, and in each engine (Chromium,
    Firefox, WebKitGTK) each load to the first screen (the first change of
    the canvas, on the page's clock from the start of its navigation), key
    to canvas (from the key event's time stamp to the canvas's change after
    it), and the whole browser at rest."""
    from browser import ENGINES, Browser, Page, driver_folder  # noqa: E402
    folder = os.path.dirname(os.path.abspath(page_path))
    page_bytes(page_path, folder)
    if os.path.exists(os.path.join(folder, "sw.js")):
        audits(folder)
    for engine in ENGINES:
        browser = Browser(driver_folder(), engine)
        try:
            url = "file://" + os.path.abspath(page_path)
            loads = []
            for _ in range(5):
                page = Page(browser, url)
                poll(lambda: page.cursor_at(1), "the first screen", every=0.01)
                loads.append(page.noted()["puts"][0])
            report("%s: page load to the first screen, median of 5" % engine, statistics.median(loads), "ms", 250)

            for i in range(300):
                key, item = ("s", 2) if i % 2 == 0 else ("w", 1)
                page.keys(key)
                poll(lambda: page.cursor_at(item), "the cursor at item %d" % item, every=0.001)
            noted = page.noted()
            latencies = sorted(min(t for t in noted["puts"] if t >= pressed) - pressed for pressed in noted["keys"])
            report("%s: key to canvas, median of 300 (w, s)" % engine, statistics.median(latencies), "ms", 2)
            report("%s: key to canvas, 99th percentile" % engine, latencies[int(len(latencies) * 0.99) - 1], "ms",
                   10)

            processes = descendants(browser.process.pid)
            time.sleep(SETTLE)
            report("%s: the whole browser, idle menu, over 10 s" % engine,
                   use_over(10, lambda: ticks_of_all(processes))[0], "%", 5)
            if engine == "chromium" and os.path.exists(os.path.join(folder, "sw.js")):
                app_loads(browser, folder)
        finally:
            browser.close()


def worker_files(folder):
    """The files the page's worker keeps, which a first visit fetches
    beside the worker itself."""
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as worker:
        return [name for name, _ in json.loads(re.search(r"^const FILES = (.*);$", worker.read(), re.M).group(1))]


def page_bytes(page_path, folder):
    """The page's kilobytes, plain and gzipped, and, where it is the app's
    folder, everything a first visit fetches: the page, the worker and the
    files it keeps."""
    from browser import gzipped  # noqa: E402
    with open(page_path, "rb") as page:
        data = page.read()
    report("the page, plain (index.html, all it loads)", len(data) / 1e3, "KB", 1500)
    report("the page, gzipped", len(gzipped(data)) / 1e3, "KB", 100)
    if not os.path.exists(os.path.join(folder, "sw.js")):
        return
    plain = compressed = 0
    for name in ["sw.js"] + worker_files(folder):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        plain += len(data)
        compressed += len(gzipped(data))
    print("%-44s %9.2f KB (no budget)" % ("a first visit's files, plain", plain / 1e3))
    report("a first visit's files, gzipped", compressed / 1e3, "KB", 125)


def lighthouse_folder():
    """The folder holding Lighthouse, pinned by benchmarks/lighthouse's
    lock file: build/benchmarks/lighthouse, installed afresh where its lock
    is not the tree's."""
    source = os.path.join(ROOT, "benchmarks", "lighthouse")
    folder = os.path.join(ROOT, "build", "benchmarks", "lighthouse")
    with open(os.path.join(source, "package-lock.json"), "rb") as lock:
        wanted = lock.read()
    installed = os.path.join(folder, "node_modules", ".package-lock.json")
    try:
        with open(os.path.join(folder, "package-lock.json"), "rb") as lock:
            same = lock.read() == wanted and os.path.exists(installed)
    except OSError:
        same = False
    if not same:
        os.makedirs(folder, exist_ok=True)
        for name in ("package.json", "package-lock.json"):
            shutil.copy(os.path.join(source, name), folder)
        subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund"], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL)
    return folder


def ends_with_this_process():
    """For a helper about to start: the kernel kills it when this process
    ends, however that comes about (Linux's parent-death signal)."""
    import ctypes
    import signal
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


@contextlib.contextmanager
def chromium_to_audit():
    """Debian's Chromium, headless in a profile of its own, for Lighthouse
    to drive through its DevTools port; yields the port. Stopped, with its
    profile removed, when the audits end, and killed with this process
    should it end first."""
    import processes  # noqa: E402
    profile = tempfile.mkdtemp()
    browser = processes.start(["/usr/bin/chromium", "--headless", "--no-sandbox", "--disable-gpu",
                               "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                               "--user-data-dir=" + profile, "--remote-debugging-port=0", "about:blank"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              preexec_fn=ends_with_this_process)
    try:
        port_file = os.path.join(profile, "DevToolsActivePort")
        poll(lambda: os.path.exists(port_file) and open(port_file).read().count("\n") >= 1,
             "Chromium's DevTools port", timeout=30, every=0.05)
        with open(port_file) as f:
            yield int(f.readline())
    finally:
        processes.stop(browser)
        shutil.rmtree(profile, ignore_errors=True)


def lighthouse(modules, port, url):
    """One Lighthouse run in its default mobile profile (a mid-range phone
    on a slow 4G network, simulated): its report."""
    import processes  # noqa: E402
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "report.json")
        run = processes.start(["node", os.path.join(modules, "node_modules", "lighthouse", "cli", "index.js"), url,
                               "--port=%d" % port, "--output=json", "--output-path=" + out, "--quiet",
                               "--only-categories=performance,accessibility,best-practices,seo"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                              preexec_fn=ends_with_this_process)
        try:
            _, said = run.communicate(timeout=180)
        except subprocess.TimeoutExpired:
            raise RuntimeError("Lighthouse had not finished its audit of %s within 180 s" % url) from None
        finally:
            processes.stop(run)
        if run.returncode != 0:
            raise RuntimeError("Lighthouse failed on %s: %s" % (url, said.strip()))
        with open(out) as f:
            result = json.load(f)
    if result.get("runtimeError"):
        raise RuntimeError("Lighthouse on %s: %s" % (url, result["runtimeError"]["message"]))
    return result


AUDIT_RUNS = 3
# Served compressed, as hosts serve it, and as plain files: the least
# performance score, and the longest first contentful paint, each allows.
AUDIT_BUDGETS = {"gzipped": (100, 1000), "plain": (95, 1800)}


def audits(folder):
    """Lighthouse's audit of the page's folder on 127.0.0.1, served plain and
    gzipped: the median of its runs of the performance score, the first and
    the largest contentful paint, and the SEO, accessibility and best
    practices scores, with the audits that fell short named."""
    from browser import serve  # noqa: E402
    modules = lighthouse_folder()
    with chromium_to_audit() as port:
        for how in ("gzipped", "plain"):
            with serve(folder, compressed=how == "gzipped") as address:
                runs = [lighthouse(modules, port, address) for _ in range(AUDIT_RUNS)]
            score = lambda run, category: run["categories"][category]["score"] * 100  # noqa: E731
            paint = lambda run, audit: run["audits"][audit]["numericValue"]  # noqa: E731
            least_performance, longest_paint = AUDIT_BUDGETS[how]
            report("served %s: Lighthouse mobile performance" % how,
                   statistics.median(score(r, "performance") for r in runs), "", least_performance, at_least=True)
            report("served %s: first contentful paint" % how,
                   statistics.median(paint(r, "first-contentful-paint") for r in runs), "ms", longest_paint)
            print("%-44s %9.2f ms (no budget)" % ("served %s: largest contentful paint" % how,
                                                 statistics.median(paint(r, "largest-contentful-paint") for r in runs)))
            for category in ("seo", "accessibility", "best-practices"):
                report("served %s: Lighthouse %s" % (how, category),
                       statistics.median(score(r, category) for r in runs), "", 100, at_least=True)
            short = sorted({a["id"] for r in runs for c in r["categories"].values() for ref in c["auditRefs"]
                            for a in [r["audits"][ref["id"]]] if ref["weight"] > 0 and a["score"] is not None
                            and a["score"] < 1 and c["id"] != "performance"})
            if short:
                print("    short of full marks: %s" % ", ".join(short))


def app_loads(browser, folder):
    """The page as an app, its folder served on 127.0.0.1: what its worker
    caches, and the load to the first screen from the network (a first
    visit, in a new browser profile) and from the worker's cache (a visit
    again, the worker in control)."""
    from browser import Page, serve  # noqa: E402
    report("the app's cache (the page, its manifest and icons)",
           sum(os.path.getsize(os.path.join(folder, name)) for name in worker_files(folder)) / 1e6, "MB", 2)
    with serve(folder) as address:
        network = []
        for _ in range(5):
            page = Page(browser, address, profile=True)
            poll(lambda: page.cursor_at(1), "the first screen", every=0.01)
            network.append(page.noted()["puts"][0])
        report("chromium: app load from the network to the first screen, median of 5", statistics.median(network),
               "ms", 1000)
        poll(page.worker_in_control, "the page's worker in control", every=0.05)
        cached = []
        for _ in range(5):
            page.reload()
            poll(lambda: page.cursor_at(1), "the first screen", every=0.01)
            cached.append(page.noted()["puts"][0])
        report("chromium: app load from its cache to the first screen, median of 5", statistics.median(cached),
               "ms", 500)


WAYLAND_STAMP = re.compile(r"^\[\s*(\d+)\.(\d+)\]")


def stamped(text):
    """The lines of a libwayland debug log (WAYLAND_DEBUG) with their
    moments: the wall clock's microseconds, wrapped to 32 bits."""
    for line in text.splitlines():
        stamp = WAYLAND_STAMP.match(line)
        if stamp:
            yield int(stamp.group(1)) * 1000 + int(stamp.group(2)), line


def keys_pressed(text, interface):
    """The moments of the key presses sent or received through the interface."""
    return [moment for moment, line in stamped(text)
            if interface + "@" in line and ".key(" in line and line.rstrip().endswith(", 1)")]


def frames_committed(text):
    """The moments the program committed a new picture: a commit of a
    surface after a buffer was attached to it."""
    moments, attached = [], False
    for moment, line in stamped(text):
        if "wl_surface@" in line and ".attach(wl_buffer@" in line:
            attached = True
        elif "wl_surface@" in line and ".commit()" in line and attached:
            moments.append(moment)
            attached = False
    return moments


def drawn_after_keys(text, count):
    """Whether the program's log shows count keys received and a frame
    committed after the last."""
    received = keys_pressed(text, "wl_keyboard")
    return len(received) >= count and any((t - received[-1]) % 2 ** 32 < 2 ** 31 for t in frames_committed(text))


def after(moment, later):
    """The milliseconds from moment to the first of later after it."""
    return min((t - moment) % 2 ** 32 for t in later if (t - moment) % 2 ** 32 < 2 ** 31) / 1000


def on_wayland(binary):
    """The program on sway's headless output, natively, with libwayland's
    debug log of its messages: start-up from the process's start to its
    first frame committed, and key to screen from the key's sending (by
    wtype, in its own log) to the first frame the program commits after
    receiving it. The compositor then shows the frame at its next refresh,
    as it does any program's."""
    from sway import Sway, as_player  # noqa: E402
    with Sway() as sway:
        program = shutil.copy(binary, os.path.join(sway.folder, "zorvanta"))
        # Natively: without Xwayland's display, which it would take at scale 1.
        env = {name: value for name, value in sway.env.items() if name != "DISPLAY"}
        env["WAYLAND_DEBUG"] = "client"
        log = os.path.join(sway.folder, "messages")
        startups = []
        process = None  # the last one stays for the keys
        for _ in range(5):
            if process:
                stop(process)
            with open(log, "w") as messages:
                os.chmod(log, 0o666)
                began = int(time.time() * 1e6) % 2 ** 32
                process = subprocess.Popen(as_player(env, [program]), stdout=subprocess.DEVNULL, stderr=messages)
            poll(lambda: frames_committed(open(log).read()), "the first frame", every=0.01)
            startups.append(after(began, frames_committed(open(log).read())))
        report("on Wayland, start-up to the first frame, median of 5", statistics.median(startups), "ms", 500)

        # One wtype run: its first second lets the new keyboard settle.
        keys = ["-s", "1000"]
        for i in range(300):
            keys += ["s" if i % 2 == 0 else "w", "-s", "20"]
        typed = sway.run(["env", "WAYLAND_DEBUG=client", "wtype", *keys], timeout=60).stderr.decode()
        sent = keys_pressed(typed, "zwp_virtual_keyboard_v1")
        poll(lambda: drawn_after_keys(open(log).read(), len(sent)), "the program to take every key and draw after the "
             "last", every=0.01)
        stop(process)
        received = open(log).read()
        if len(keys_pressed(received, "wl_keyboard")) != len(sent):
            raise RuntimeError("keys lost on the way to the program")
        latencies = sorted(after(moment, frames_committed(received)) for moment in sent)
        report("on Wayland, key to frame, median of 300 (w, s)", statistics.median(latencies), "ms", 8)
        report("on Wayland, key to frame, 99th percentile", latencies[int(len(latencies) * 0.99) - 1], "ms", 40)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--wine":
        zips = sys.argv[2:] or sorted(glob.glob(os.path.join(ROOT, "build-windows", "zorvanta-*-win64.zip")))
        under_wine(zips[0])
        sys.exit(0 if all(results) else 1)
    if len(sys.argv) > 1 and sys.argv[1] == "--web":
        in_the_browser(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build-web", "index.html"))
        sys.exit(0 if all(results) else 1)
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    binary = os.path.join(build, "zorvanta")
    in_process(build)
    with XServer() as server:
        startup = start_up(server, binary)
        report("start-up to the first screen, median of 5", startup, "ms", 60)

        process = start(server, binary)
        poll(lambda: cyan_square(server, 1), "the first screen")
        report("resident memory after start-up", resident_mb(process.pid), "MB", 25)
        median, slowest = key_to_screen(server)
        report("key to screen, median of 300 (w, s)", median, "ms", 1.5)
        report("key to screen, 99th percentile", slowest, "ms", 5)

        at_rest(process.pid, "idle menu", 10, 0.5)

        # A game left alone: the clock's digits change once a second.
        press(server, "space")
        opened = time.monotonic()
        time.sleep(SETTLE)
        at_rest(process.pid, "game without keys", 20, 2)
        memory = [resident_mb(process.pid)]
        while time.monotonic() - opened < 30.5:
            memory.append(resident_mb(process.pid))
            time.sleep(min(0.5, max(0.0, 30.5 - (time.monotonic() - opened))))
        # Watching for the end screen from well before it is due.
        # Every half millisecond: closer looks would hold up the X server.
        ended = poll(lambda: server.image(380, 94, 420, 94).count(bytes((128, 128, 0, 0))) > 0, "the time-out screen",
                     timeout=3,
                     every=0.0005)
        report("time-out screen after 31.000 s from the key", (ended - opened - 31.0) * 1000, "ms", 5)
        report("resident memory growth over the game", max(memory) - min(memory), "MB", 1)
        stop(process)
    at_150_percent(binary, startup, median)
    on_wayland(binary)
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
