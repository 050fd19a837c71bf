#!/usr/bin/env bash
# Builds zorvanta for 64-bit Windows into build-windows/: zorvanta.exe
# (static: it needs no DLL beyond Windows' own) with its font beside it,
# and the zip, zorvanta-<version>-win64.zip. SDL2 and FreeType are built
# from Debian's sources the first time and kept outside the checkout
# (scripts/windows-dependencies.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh windows
prefix="$(scripts/windows-dependencies.sh)"
# The packages' folders named too: a build folder made against an older
# prefix would keep finding that one.
# What MinGW offers against exploits: the stack protector and fortified
# functions (libssp, linked in), and the program loaded at a random
# address of the whole 64-bit space (ASLR, high entropy) with its data
# not executable (DEP). The same program from every build of one commit:
# no link time in its header, no build folder in it; the zip's times from
# the last commit.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/packaging/windows/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dfreetype_DIR="$prefix/lib/cmake/freetype" \
  -DCMAKE_CXX_FLAGS="-fstack-protector-strong -D_FORTIFY_SOURCE=2 -ffile-prefix-map=$PWD=." \
  -DCMAKE_EXE_LINKER_FLAGS="-fstack-protector-strong -Wl,--dynamicbase,--high-entropy-va,--nxcompat,--no-insert-timestamp"
cmake --build build-windows -j "$(nproc)"
scripts/windows-protections.sh build-windows/zorvanta.exe
(cd build-windows && cpack)
