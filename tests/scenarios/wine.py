"""The Windows build under Wine (Debian's wine64), on an X server of the
caller's: Wine's environment, its server kept for a prefix, and the
program's life, as the Wine suite, the benchmark and the screenshots use
them.
"""
import os
import subprocess

import processes
from game_model import windows_rand
from x11 import Game

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
QUIET = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def environment(server, prefix):
    """Wine on the server, in the prefix, without the .NET and browser
    add-ons it would offer to install, and without its debug output; its
    server's folder (under TMPDIR) in the prefix too."""
    return dict(server.environment(), WINEPREFIX=prefix, WINEDLLOVERRIDES="mscoree,mshtml=", WINEDEBUG="-all",
                TMPDIR=os.path.join(prefix, "tmp"))


def start_server(server, prefix):
    """Wine's server for the prefix, started afresh and kept until
    stop_server (one that a program under test started would hold that
    program's standard error open), and the prefix made where it is new."""
    env = environment(server, prefix)
    os.makedirs(env["TMPDIR"], exist_ok=True)  # Wine's server starts only in an existing folder
    processes.run([WINESERVER, "-k"], "the prefix's last Wine server to end", timeout=60, env=env, **QUIET)
    processes.run([WINESERVER, "-p"], "Wine's server to start", timeout=60, env=env, check=True, **QUIET)
    if not os.path.exists(os.path.join(prefix, "system.reg")):
        subprocess.run([WINE, "wineboot", "--init"], env=env, check=True, timeout=120, **QUIET)


def stop_server(server, prefix):
    """Stops Wine's server for the prefix, and all its programs, and waits
    until it has ended."""
    env = environment(server, prefix)
    subprocess.run([WINESERVER, "-k"], env=env, timeout=60, **QUIET)
    subprocess.run([WINESERVER, "-w"], env=env, timeout=60, **QUIET)


class WineGame(Game):
    """zorvanta.exe under Wine on the server, its stimuli from the Windows
    C runtime's rand. The first program in a new prefix waits while Wine
    sets up its fonts and desktop (up to half a minute on a busy machine:
    start_within), a later one a few seconds."""

    def __init__(self, server, prefix, program, shown=None, plays=False, start_within=10.0):
        super().__init__(server, [WINE, program], extra_env=environment(server, prefix), generator=windows_rand,
                         start_within=start_within, shown=shown, plays=plays)
