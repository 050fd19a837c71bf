# Cross-compiling for 64-bit ARM Debian (Raspberry Pi OS 64-bit, Debian
# arm64) with Debian's cross compilers and the arm64 libraries installed
# beside the machine's own (multiarch: scripts/setup.sh arm64). pkg-config
# is Debian's for the target, which looks only at arm64's .pc files.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
