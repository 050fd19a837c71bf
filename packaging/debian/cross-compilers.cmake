# The rest of a toolchain file for another Debian architecture
# (toolchain-arm64.cmake, toolchain-armhf.cmake), which names its GNU
# triplet (ZORVANTA_TRIPLET) and processor: Debian's cross compilers, and
# the architecture's libraries installed beside the machine's own
# (multiarch: scripts/setup.sh arm64, armhf). pkg-config is Debian's for
# the target, which looks only at that architecture's .pc files.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ZORVANTA_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZORVANTA_TRIPLET}-g++)
set(PKG_CONFIG_EXECUTABLE ${ZORVANTA_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for the target")
set(CMAKE_LIBRARY_ARCHITECTURE ${ZORVANTA_TRIPLET})
