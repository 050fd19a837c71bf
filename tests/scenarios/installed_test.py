#!/usr/bin/python3
"""The installed program: started by name from PATH in a private Xvfb, its
first screen shown, a close request ending it with status 0. With
--under-qemu, the program found on PATH is another architecture's (the
arm64 or armhf package's), run by qemu-user.

Usage: installed_test.py [--under-qemu]
"""
import shutil
import sys

import qemu
from x11 import Game, XServer


def main():
    binary = shutil.which("zorvanta")
    assert binary, "zorvanta is not on PATH"
    with XServer() as server:
        game = Game(server, qemu.command(binary) if sys.argv[1:] == ["--under-qemu"] else "zorvanta")
        try:
            server.request_close(game.window)
            status = game.exit_status(timeout=2.0)
        finally:
            game.stop()
    assert status == 0, "exit status %d after a close request" % status
    print("%s: first screen shown, closed with status 0" % binary)


if __name__ == "__main__":
    sys.exit(main())
