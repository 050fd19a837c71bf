#!/usr/bin/env bash
# Builds SDL2 and FreeType for 64-bit Windows from Debian's source packages,
# once per machine: the result is kept in a cache folder outside the
# checkout, named by the two versions, and reused while they stay the same.
# Prints the folder (the prefix to build the game against) on stdout.
# Needs the cross compilers and dpkg-dev (scripts/build-windows.sh installs
# them).
set -euo pipefail
toolchain="$(cd "$(dirname "$0")/.." && pwd)/packaging/windows/toolchain.cmake"
cache="${ZORVANTA_WINDOWS_CACHE:-/var/cache/zorvanta-windows}"

. "$(dirname "$0")/debian-sources.sh"
enable_debian_sources

sdl_version="$(newest libsdl2)"
freetype_version="$(newest freetype)"
# MinGW-w64's upstream sources alone: winpthreads' licence is all the
# build takes of them (below), and the archive may hold them where it lacks
# the version's Debian files (Debian 13's 12.0.0-5, here).
mingw_orig='\.orig\.tar\.bz2'
mingw_version="$(newest mingw-w64 "$mingw_orig")"
# The toolchain file gives their protections: a change to it builds them
# again.
toolchain_hash="$(sha256sum "$toolchain" | cut -c1-12)"
prefix="$cache/sdl2-$sdl_version-freetype-$freetype_version-mingw-w64-$mingw_version-toolchain-$toolchain_hash"
reuse_or_start "$prefix"
apt-get source --only-source "libsdl2=$sdl_version" "freetype=$freetype_version" >&2
# MinGW-w64's sources only for winpthreads' licence: the program links it in.
/usr/lib/apt/apt-helper download-file "$(source_file mingw-w64 "$mingw_version" "$mingw_orig")" mingw-w64.orig.tar.bz2 >&2
tar -xjf mingw-w64.orig.tar.bz2 --wildcards '*/mingw-w64-libraries/winpthreads/COPYING'

cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
       -DCMAKE_INSTALL_PREFIX="$work/prefix")

# SDL2 as a static library, with what the game uses: video and events.
cmake -S libsdl2-*/ -B sdl-build "${cross[@]}" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF >&2
cmake --build sdl-build -j "$(nproc)" >&2
cmake --install sdl-build >&2

build_freetype freetype-*/ freetype-build cmake "${cross[@]}"

# Their licences go with the program.
mkdir -p "$work/prefix/share/licenses"
cp libsdl2-*/LICENSE.txt "$work/prefix/share/licenses/SDL2-LICENSE.txt"
cp freetype-*/docs/FTL.TXT "$work/prefix/share/licenses/FreeType-LICENSE.txt"
cp mingw-w64-*/mingw-w64-libraries/winpthreads/COPYING "$work/prefix/share/licenses/winpthreads-LICENSE.txt"

keep_in_cache "$work/prefix" "$prefix"
echo "$prefix"
