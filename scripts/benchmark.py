#!/usr/bin/python3
"""Every performance figure of zorvanta, each beside its budget.

In process (Google Benchmark, build/game_benchmark on the headless layer):
a pass of the main loop on the menu and during a game, one judged key.
In the real window under a private Xvfb: start-up, key to screen, the
time-out, the window thread's processor use while nothing changes, and
resident memory.

Usage: scripts/benchmark.py [BUILD_DIR]   (default build; run scripts/build.sh first)
Takes about a minute and a half (a whole game runs out its time).
Exits 1 if a figure is over its budget.
"""
import json
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))

from Xlib import X, XK  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

from xwindow import CURSOR, CYAN, XServer  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
results = []


def report(figure, value, unit, budget):
    ok = value <= budget
    results.append(ok)
    print("%-44s %9.2f %-3s budget %7.2f %-3s %s" % (figure, value, unit, budget, unit, "ok" if ok else "OVER"),
          flush=True)


def poll(condition, timeout=5.0, every=0.0001):
    """Looks every 0.1 ms or so (every, in seconds), leaving the processor to
    the X server and the program in between; returns the moment the
    condition held."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return time.monotonic()
        time.sleep(every)
    raise RuntimeError("timed out")


def cyan_square(server, item):
    x, y = CURSOR[item]
    data = server.image(x, y, x + 10, y)
    return data[0:3] == bytes((128, 128, 0)) and data[40:43] == bytes((128, 128, 0))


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
    process.wait()


def window_thread_ticks(pid):
    for tid in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/comm" % (pid, tid)) as comm:
            if comm.read().strip() == "zorvanta-window":
                with open("/proc/%d/task/%s/stat" % (pid, tid)) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                return int(fields[11]) + int(fields[12])  # utime + stime
    raise RuntimeError("no window thread")


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmRSS")


def thread_use(pid, seconds):
    """The window thread's processor use over the next seconds, in % of a core."""
    before = window_thread_ticks(pid)
    time.sleep(seconds)
    return 100.0 * (window_thread_ticks(pid) - before) / TICKS / seconds


IN_PROCESS_BUDGETS_US = {
    "menu_pass": ("a pass on the menu (the cursor redrawn)", 1),
    "game_pass": ("a pass in a game (the clock redrawn)", 10),
    "judged_key": ("one judged key: new_trial and show_score", 50),
}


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


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    binary = os.path.join(build, "zorvanta")
    in_process(build)
    with XServer() as server:
        # Start-up: from the process's start to the first screen on the X
        # server; the cursor square is the last thing the first pass draws.
        startups = []
        for _ in range(5):
            began = time.monotonic()
            process = start(server, binary)
            # Every millisecond: closer looks would hold up the X server.
            startups.append((poll(lambda: cyan_square(server, 1), every=0.001) - began) * 1000)
            stop(process)
            poll(lambda: not cyan_square(server, 1))
        report("start-up to the first screen, median of 5", statistics.median(startups), "ms", 60)

        process = start(server, binary)
        poll(lambda: cyan_square(server, 1))
        window = server.find_window("Windows BGI")
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        server.display.sync()
        report("resident memory after start-up", resident_mb(process.pid), "MB", 25)

        # Key to screen: w and s move the cursor between the first two items.
        latencies = []
        for i in range(300):
            key, item = ("s", 2) if i % 2 == 0 else ("w", 1)
            began = time.monotonic()
            press(server, key)
            latencies.append((poll(lambda: cyan_square(server, item)) - began) * 1000)
            time.sleep(0.003)
        latencies.sort()
        report("key to screen, median of 300 (w, s)", statistics.median(latencies), "ms", 1.5)
        report("key to screen, 99th percentile", latencies[int(len(latencies) * 0.99) - 1], "ms", 5)

        report("window thread, idle menu, over 10 s", thread_use(process.pid, 10), "%", 0.5)

        # A game left alone: the clock's digits change once a second.
        press(server, "space")
        opened = time.monotonic()
        time.sleep(2)
        report("window thread, game without keys, over 20 s", thread_use(process.pid, 20), "%", 2)
        memory = [resident_mb(process.pid)]
        while time.monotonic() - opened < 30.5:
            memory.append(resident_mb(process.pid))
            time.sleep(min(0.5, max(0.0, 30.5 - (time.monotonic() - opened))))
        # Watching for the end screen from well before it is due.
        # Every half millisecond: closer looks would hold up the X server.
        ended = poll(lambda: server.image(380, 94, 420, 94).count(bytes((128, 128, 0, 0))) > 0, timeout=3,
                     every=0.0005)
        report("time-out screen after 31.000 s from the key", (ended - opened - 31.0) * 1000, "ms", 5)
        report("resident memory growth over the game", max(memory) - min(memory), "MB", 1)
        stop(process)
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
