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
# prefix would keep finding that one. The protections and the fixed bytes
# come with the toolchain file and the packaging (packaging/windows/): the
# flags the folder kept from an earlier configuration are dropped, so the
# toolchain file's are the ones taken.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/packaging/windows/toolchain.cmake" \
  -UCMAKE_C_FLAGS -UCMAKE_CXX_FLAGS -UCMAKE_EXE_LINKER_FLAGS \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dfreetype_DIR="$prefix/lib/cmake/freetype"
cmake --build build-windows -j "$(nproc)"
# The program's protections, unit by unit: ours and the libraries'.
scripts/windows-protections.sh build-windows/zorvanta.exe $(find build-windows/src -name '*.obj' | sort) \
  "$prefix"/lib/lib*.a
(cd build-windows && cpack)
