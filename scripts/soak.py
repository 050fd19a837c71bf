#!/usr/bin/python3
"""Long run of the real program: idle on the menu, then games without end,
with its resident memory sampled every ten seconds.

Usage: scripts/soak.py [--minutes N] [ZORVANTA_BINARY]
N minutes idle on the menu, then N minutes of games (default 10 and 10).
The player sends a key every 50 ms: answers, other keys, now and then b,
and space, which opens a new game whenever the last one has ended.
Exits 1 if the program ended, wrote to standard error, or its resident
memory grew by more than 1 MiB from the first sample of a phase.
"""
import argparse
import os
import random
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(ROOT, "tests", "scenarios"))

from x11 import Game, XServer  # noqa: E402

GROWTH_LIMIT_KB = 1024


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def run_phase(name, game, seconds, act):
    samples = []
    start = time.monotonic()
    next_sample = start
    while time.monotonic() - start < seconds:
        if game.process.poll() is not None:
            raise RuntimeError("the program ended with status %d" % game.process.returncode)
        if time.monotonic() >= next_sample:
            samples.append(resident_kb(game.process.pid))
            next_sample += 10
        act()
    growth = max(samples) - samples[0]
    print("%-6s %4d s: resident memory first %d KiB, min %d, max %d, last %d; growth %d KiB"
          % (name, seconds, samples[0], min(samples), max(samples), samples[-1], growth), flush=True)
    return growth <= GROWTH_LIMIT_KB


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "zorvanta"))
    args = parser.parse_args()
    seconds = int(args.minutes * 60)
    player = random.Random(1215)
    with XServer() as server:
        game = Game(server, args.binary)
        def play():
            keys = ("a", "a", "a", "f", "f", "f", "x", "x", "1", "space")
            server.keys(player.choice(keys) if player.random() > 0.002 else "b")
            time.sleep(0.05)
        try:
            flat = run_phase("menu", game, seconds, lambda: time.sleep(0.5))
            flat = run_phase("games", game, seconds, play) and flat
        finally:
            game.stop()
    print("resident memory flat" if flat else "resident memory grew")
    sys.exit(0 if flat else 1)


if __name__ == "__main__":
    main()
