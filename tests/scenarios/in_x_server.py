#!/usr/bin/python3
"""Runs a program in an X server of its own (Xvfb), passing on its output
and its exit status; the server stops with it however it ends.

Usage: in_x_server.py PROGRAM [ARGUMENT ...]
"""
import subprocess
import sys

import processes
from x11 import XServer

with XServer() as server:
    program = processes.start(sys.argv[1:], env=server.environment())
    try:
        status = program.wait(timeout=50)
    except subprocess.TimeoutExpired:
        print("in_x_server.py: %s ran past 50 s" % " ".join(sys.argv[1:]), file=sys.stderr)
        status = 124
    finally:
        processes.stop(program)
sys.exit(status)
