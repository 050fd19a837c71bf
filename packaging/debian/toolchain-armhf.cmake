# Cross-compiling for 32-bit ARM Debian (armhf: ARMv7 with hardware
# floating point; the 32-bit Raspberry Pi OS on a Pi 2 or later).
set(ZORVANTA_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-compilers.cmake)
