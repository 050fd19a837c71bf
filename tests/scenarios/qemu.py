"""A program for another processor (the arm64 or armhf build) run on this
machine by qemu-user (Debian's qemu-user-static), its libraries that
architecture's, installed beside the machine's own (multiarch), as the
ARM suites and the ARM packages' test start it. qemu's process is the
program's: its exit status and its standard error. qemu, a static program,
takes no preload itself and passes the environment on: the program is
given its architecture's libfaketime, which reads the clock's setting there.
"""
from program import faketime_of

# By the processor an ELF program is for (its header's e_machine): qemu's
# emulator, the folder the architecture's loader and libraries are found
# under (the program asks for /lib/ld-linux-aarch64.so.1, which qemu looks
# for there first), and the architecture's libfaketime (Debian's, multiarch).
EMULATORS = {183: ("/usr/bin/qemu-aarch64-static", "/usr/aarch64-linux-gnu", "aarch64-linux-gnu"),
             40: ("/usr/bin/qemu-arm-static", "/usr/arm-linux-gnueabihf", "arm-linux-gnueabihf")}


def command(program):
    """The command that runs the program (an ARM ELF file)."""
    with open(program, "rb") as f:
        header = f.read(20)
    emulator, libraries, triplet = EMULATORS[int.from_bytes(header[18:20], "little")]
    return [emulator, "-L", libraries, "-E", "LD_PRELOAD=" + faketime_of(triplet), program]
