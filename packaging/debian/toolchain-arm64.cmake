# Cross-compiling for 64-bit ARM Debian (arm64: Raspberry Pi OS 64-bit,
# Debian on ARM boards and laptops).
set(ZORVANTA_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-compilers.cmake)
