"""A program for another processor (the arm64 or armhf build) run on this
machine by qemu-user (Debian's qemu-user-static), its libraries that
architecture's, installed beside the machine's own (multiarch), as the
arm64 suite and the ARM packages' test start it. qemu's process is the
program's: its exit status, its standard error, and the program's memory
in its own.
"""

# By the processor an ELF program is for (its header's e_machine): qemu's
# emulator, and the folder the architecture's loader and libraries are
# found under (the program asks for /lib/ld-linux-aarch64.so.1, which qemu
# looks for there first).
EMULATORS = {183: ("/usr/bin/qemu-aarch64-static", "/usr/aarch64-linux-gnu"),
             40: ("/usr/bin/qemu-arm-static", "/usr/arm-linux-gnueabihf")}


def command(program):
    """The command that runs the program (an ARM ELF file)."""
    with open(program, "rb") as f:
        header = f.read(20)
    emulator, libraries = EMULATORS[int.from_bytes(header[18:20], "little")]
    return [emulator, "-L", libraries, program]
