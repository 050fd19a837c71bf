# Cross-compiling for 32-bit ARM Debian (armhf: ARMv7 with hardware
# floating point; the 32-bit Raspberry Pi OS on a Pi 2 or later) with
# Debian's cross compilers and the armhf libraries installed beside the
# machine's own (multiarch: scripts/setup.sh armhf). pkg-config is
# Debian's for the target, which looks only at armhf's .pc files.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config CACHE FILEPATH "pkg-config for armhf")
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
