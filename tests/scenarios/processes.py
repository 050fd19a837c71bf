#!/usr/bin/python3
"""What the test suites start, and what they leave.

Every process a suite starts carries the suite's tag in its environment
(ZORVANTA_SUITE: CTest gives each label of each build folder its own), and
every process it starts inherits it, so that whatever a test killed at its
time-out left is found by its tag: the label's first test clears it, and
its last fails when anything is left (or a Wine server still holds the
lock of the suite's prefix, or a setting of the prefix is left changed). The label's temporary files go to a
folder of its own (TMPDIR), which the last test finds empty. Helpers start
in a process group of their own and are stopped with all they started.

Usage: processes.py --clear TAG FOLDER [WINEPREFIX]   kills what the tag's
           tests left, and empties their folder
       processes.py --check TAG FOLDER [WINEPREFIX]   the same, failing when
           there was anything to clear, and removes the folder
"""
import fcntl
import glob
import os
import select
import shutil
import signal
import subprocess
import sys
import time

from game_model import SLOWDOWN

TAG = "ZORVANTA_SUITE"
# A test that changes a setting of a Wine prefix notes it in this file of
# the prefix until it has set it back; the next set-up sets it back where
# the test was ended first.
PREFIX_CHANGES = "zorvanta-test-changes"
# A suite started by hand is tagged by its own process.
os.environ.setdefault(TAG, "by-hand:%d" % os.getpid())


def start(command, **options):
    """A helper process in a group of its own."""
    return subprocess.Popen(command, start_new_session=True, **options)


def stop(process, sig=signal.SIGTERM, within=10.0):
    """Stops the process's group (the process and all it started that
    stayed in the group): sig, then SIGKILL if any is still there after
    within seconds."""
    try:
        os.killpg(process.pid, sig)
    except ProcessLookupError:
        pass
    try:
        process.wait(timeout=within)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        try:
            process.wait(timeout=within)
        except subprocess.TimeoutExpired:
            raise RuntimeError("process %d still there %.1f s after SIGKILL" % (process.pid, within)) from None
    # Whatever of the group outlived its leader.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


class Lines:
    """The lines a helper writes to a pipe (its standard output), each
    waited for with a bound that grows with the slowdown and, given up,
    says what was waited for. Reads the pipe's descriptor itself: nothing
    else may read the pipe."""

    def __init__(self, pipe):
        self.fd, self.buffer = pipe.fileno(), b""

    def next(self, what, timeout=10.0):
        """The next line, without its end; None where the helper closed the
        pipe (ended) first."""
        bound = timeout * SLOWDOWN
        deadline = time.monotonic() + bound
        while b"\n" not in self.buffer:
            ready, _, _ = select.select([self.fd], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                raise AssertionError("waited %.1f s for %s" % (bound, what))
            chunk = os.read(self.fd, 65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode()


def run(command, what, timeout=10.0, **options):
    """subprocess.run for a command that must end by itself within timeout
    seconds (times the slowdown); giving up, it is killed, and what it was
    to do is said."""
    bound = timeout * SLOWDOWN
    try:
        return subprocess.run(command, timeout=bound, **options)
    except subprocess.TimeoutExpired:
        raise AssertionError("waited %.1f s for %s" % (bound, what)) from None


def end(process, what, timeout=10.0):
    """Waits for a helper whose input is closed to end by itself, with a
    bound that grows with the slowdown; giving up, stops it and says what
    was waited for."""
    bound = timeout * SLOWDOWN
    try:
        return process.wait(timeout=bound)
    except subprocess.TimeoutExpired:
        stop(process)
        raise AssertionError("waited %.1f s for %s" % (bound, what))


def _ancestors():
    pid, found = os.getpid(), set()
    while pid > 1:
        found.add(pid)
        with open("/proc/%d/stat" % pid) as f:
            pid = int(f.read().rsplit(")", 1)[1].split()[1])
    return found


def tagged(tag):
    """The processes (pid: command line) whose environment carries the tag,
    but this one and those it runs under."""
    mark = ("%s=%s" % (TAG, tag)).encode()
    mine = _ancestors()
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) in mine:
            continue
        try:
            with open("/proc/%s/environ" % name, "rb") as f:
                if mark not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % name, "rb") as f:
                found[int(name)] = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:  # gone meanwhile, or a kernel thread
            continue
    return found


def wine_server_left(prefix):
    """A Wine server still holding the prefix's lock (Wine's server folder
    for a prefix: under TMPDIR, which the suite sets in the prefix, or
    /tmp/.wine-UID), or None."""
    if not prefix or not os.path.isdir(prefix):
        return None
    status = os.stat(prefix)
    name = "server-%x-%x" % (status.st_dev, status.st_ino)
    locks = glob.glob(os.path.join(prefix, "tmp", "wine-*", name, "lock"))
    locks += glob.glob(os.path.join("/tmp", ".wine-%d" % os.getuid(), name, "lock"))
    for lock in locks:
        with open(lock, "a") as f:
            try:
                fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
                fcntl.lockf(f, fcntl.LOCK_UN)
            except OSError:
                return "a Wine server holding the prefix's lock " + lock
    return None


def clear(tag, folder, prefix=None):
    """Kills what the tag's tests left and removes their files from their
    folder; returns what there was."""
    found = tagged(tag)
    left = ["process %d: %s" % kv for kv in sorted(found.items())]
    for pid in found:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + 10
    while tagged(tag) and time.monotonic() < deadline:
        time.sleep(0.01)
    if tagged(tag):
        left.append("processes that would not die: %s" % tagged(tag))
    server = wine_server_left(prefix)
    if server:  # its process was no process of the suite's
        left.append(server)
    if prefix and os.path.exists(os.path.join(prefix, PREFIX_CHANGES)):
        with open(os.path.join(prefix, PREFIX_CHANGES)) as f:
            left.append("the prefix changed: %s (the next set-up sets it back)" % f.read().strip())
    if os.path.isdir(folder):
        left += ["file " + os.path.join(folder, name) for name in sorted(os.listdir(folder))]
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder, exist_ok=True)
    return left


def main():
    command, tag, folder, *prefix = sys.argv[1:]
    left = clear(tag, folder, *prefix)
    for thing in left:
        print("left: " + thing)
    if command == "--check" and left:
        print("%d things left by the tests of %s (now cleared)" % (len(left), tag))
        return 1
    if command == "--check":
        shutil.rmtree(folder, ignore_errors=True)
    print("nothing left by the tests of %s" % tag if not left else "cleared what a killed test left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
