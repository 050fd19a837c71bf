#!/usr/bin/env bash
# Builds SDL2 and FreeType for 64-bit Windows from Debian's source packages,
# once per machine: the result is kept in a cache folder outside the
# checkout, named by the two versions, and reused while they stay the same.
# Prints the folder (the prefix to build the game against) on stdout.
# Needs the cross compilers and dpkg-dev (scripts/build-windows.sh installs
# them).
set -euo pipefail
toolchain="$(cd "$(dirname "$0")/.." && pwd)/windows/toolchain.cmake"
cache="${ZORVANTA_WINDOWS_CACHE:-/var/cache/zorvanta-windows}"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Debian's source packages, from the release and mirror the machine uses.
sources=/etc/apt/sources.list.d/zorvanta-deb-src.sources
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  $sudo tee "$sources" >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $sudo apt-get update >&2
fi

newest() {  # the newest version of a source package that apt knows
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}
sdl_version="$(newest libsdl2)"
freetype_version="$(newest freetype)"
prefix="$cache/sdl2-$sdl_version-freetype-$freetype_version"
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi

$sudo mkdir -p "$cache"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source --only-source "libsdl2=$sdl_version" "freetype=$freetype_version" >&2

cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
       -DCMAKE_INSTALL_PREFIX="$work/prefix")

# SDL2 as a static library, with what the game uses: video and events.
cmake -S libsdl2-*/ -B sdl-build "${cross[@]}" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF >&2
cmake --build sdl-build -j "$(nproc)" >&2
cmake --install sdl-build >&2

# FreeType alone: the game's one face is a plain TrueType file.
cmake -S freetype-*/ -B freetype-build "${cross[@]}" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >&2
cmake --build freetype-build -j "$(nproc)" >&2
cmake --install freetype-build >&2

# Their licences go with the program.
mkdir -p "$work/prefix/share/licenses"
cp libsdl2-*/LICENSE.txt "$work/prefix/share/licenses/SDL2-LICENSE.txt"
cp freetype-*/docs/FTL.TXT "$work/prefix/share/licenses/FreeType-LICENSE.txt"

touch "$work/prefix/done"
$sudo rm -rf "$prefix"
$sudo mv "$work/prefix" "$prefix"
echo "$prefix"
