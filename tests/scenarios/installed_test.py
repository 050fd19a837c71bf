#!/usr/bin/python3
"""The installed program: started by name from PATH in a private Xvfb, its
first screen shown, a close request ending it with status 0."""
import shutil
import sys

from x11 import Game, XServer


def main():
    binary = shutil.which("zorvanta")
    assert binary, "zorvanta is not on PATH"
    with XServer() as server:
        game = Game(server, "zorvanta")
        try:
            server.request_close(game.window)
            status = game.exit_status(timeout=2.0)
        finally:
            game.stop()
    assert status == 0, "exit status %d after a close request" % status
    print("%s: first screen shown, closed with status 0" % binary)


if __name__ == "__main__":
    sys.exit(main())
