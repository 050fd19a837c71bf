"""An arm64 program run on this machine by qemu-user (Debian's
qemu-user-static), its libraries the arm64 ones installed beside the
machine's own (multiarch), as the arm64 suite and the arm64 package's test
start it. qemu's process is the program's: its exit status, its standard
error, and the program's memory in its own.
"""

QEMU = "/usr/bin/qemu-aarch64-static"
# Where the arm64 loader and libraries are found: the program asks for
# /lib/ld-linux-aarch64.so.1, which qemu looks for under this folder first.
LIBRARIES = "/usr/aarch64-linux-gnu"


def command(program):
    """The command that runs the arm64 program."""
    return [QEMU, "-L", LIBRARIES, program]
