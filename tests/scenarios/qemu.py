"""A program for another processor (the arm64 or armhf build) run on this
machine by qemu-user (Debian's qemu-user-static), its libraries that
architecture's, installed beside the machine's own (multiarch), as the
ARM suites and the ARM packages' test start it. qemu's process is the
program's: its exit status and its standard error. qemu, a static program,
takes no preload itself and passes the environment on: the program is
given its architecture's libfaketime, which reads the clock's setting there.
"""
import subprocess

from program import faketime_of

# By the processor an ELF program is for (its header's e_machine): qemu's
# emulator, the folder the architecture's loader and libraries are found
# under (the program asks for /lib/ld-linux-aarch64.so.1, which qemu looks
# for there first), and the architecture's libfaketime (Debian's, multiarch).
EMULATORS = {183: ("/usr/bin/qemu-aarch64-static", "/usr/aarch64-linux-gnu", "aarch64-linux-gnu"),
             40: ("/usr/bin/qemu-arm-static", "/usr/arm-linux-gnueabihf", "arm-linux-gnueabihf")}


def halves_curves(program):
    """Whether the FreeType the program draws with there halves curves where
    this machine's steps along them (DDA): before 2.13, FreeType did so on a
    32-bit processor (Debian 12's armhf), which shades a few edge pixels a
    level apart."""
    with open(program, "rb") as f:
        header = f.read(20)
    if header[4] != 1:  # ELFCLASS32
        return False
    architecture = {40: "armhf"}[int.from_bytes(header[18:20], "little")]
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libfreetype6:" + architecture],
                             capture_output=True, text=True, check=True).stdout
    return subprocess.run(["dpkg", "--compare-versions", version, "lt", "2.13"]).returncode == 0


def command(program):
    """The command that runs the program (an ARM ELF file)."""
    with open(program, "rb") as f:
        header = f.read(20)
    emulator, libraries, triplet = EMULATORS[int.from_bytes(header[18:20], "little")]
    return [emulator, "-L", libraries, "-E", "LD_PRELOAD=" + faketime_of(triplet), program]
