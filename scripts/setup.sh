#!/usr/bin/env bash
# Installs from Debian 12's archive what each purpose needs, and nothing
# more:
#   scripts/setup.sh            to build and play (the default)
#   scripts/setup.sh test       also to run the tests and the benchmark
#   scripts/setup.sh package    also to build and check the Debian package
#   scripts/setup.sh fuzz       also to build and run the fuzzers
#   scripts/setup.sh reproducible  also to check that two builds are
#                               the same
#   scripts/setup.sh windows    also to build for Windows (with the tests:
#                               to run that build under Wine)
#   scripts/setup.sh web        also to build for the web (with the tests:
#                               to run that build in Chromium, Firefox
#                               and WebKitGTK)
set -euo pipefail

play=(
  g++ cmake pkg-config make
  libsdl2-dev libx11-dev libwayland-dev libfreetype-dev libfontconfig-dev fontconfig fonts-liberation
)
test=(
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils python3 python3-xlib python3-pil python3-numpy python3-fonttools
  appstream desktop-file-utils
  openbox i3-wm sway xwayland wtype grim weston mutter kwin-wayland kwin-style-breeze libdecor-0-plugin-1-cairo dbus
  libwayland-bin libxkbcommon-dev
  wine64 icoutils chromium firefox-esr webkit2gtk-driver
  fonts-liberation2 fonttools
  stress-ng
)
# node and npm may come from elsewhere (NodeSource, whose nodejs holds npm
# and conflicts with Debian's npm): Debian's only where they are missing.
command -v node >/dev/null || test+=(nodejs)
command -v npm >/dev/null || test+=(npm)
windows=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev strip-nondeterminism
)
web=(
  emscripten dpkg-dev strip-nondeterminism fonttools zopfli
)
package=(
  dpkg-dev lintian appstream desktop-file-utils devscripts strip-nondeterminism
)
# The fuzzers: clang with its libFuzzer.
fuzz=(clang)
# Two builds compared as two builders' machines would make them.
reproducible=(faketime diffoscope-minimal)

packages=("${play[@]}")
for purpose in "$@"; do
  case "$purpose" in
    test) packages+=("${test[@]}") ;;
    package) packages+=("${package[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    reproducible) packages+=("${reproducible[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    web) packages+=("${web[@]}") ;;
    play) ;;
    *) echo "setup.sh: no purpose '$purpose' (play, test, package, fuzz, reproducible, windows, web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
