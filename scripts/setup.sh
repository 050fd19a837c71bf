#!/usr/bin/env bash
# Installs from Debian's archive (Debian 12 or 13) what each purpose needs,
# and nothing more:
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
#   scripts/setup.sh arm64      also to build for 64-bit ARM (Raspberry Pi
#                               OS, Debian arm64) with Debian's cross
#                               compiler and the libraries as arm64 (the
#                               architecture added to dpkg), and to run
#                               that build under qemu-user
#   scripts/setup.sh armhf      the same for 32-bit ARM (Debian armhf)
set -euo pipefail

# The libraries the game is built with, this machine's or another
# architecture's.
libraries=(libsdl2-dev libx11-dev libxau-dev libwayland-dev libfreetype-dev libfontconfig-dev)
# The face, Liberation Serif 2.1.5: fonts-liberation holds it from Debian
# 13 on, fonts-liberation2 on Debian 12 (beside an older face in
# fonts-liberation).
face=(fonts-liberation)
[ "$(. /etc/os-release && echo "${VERSION_ID:-}")" != 12 ] || face+=(fonts-liberation2)
# libdecor's plugin draws the window's title bar on GNOME's Wayland.
play=(
  g++ cmake pkg-config make
  "${libraries[@]}" fontconfig "${face[@]}" libdecor-0-plugin-1-cairo
)
test=(
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils python3 python3-xlib python3-pil python3-numpy python3-fonttools
  appstream desktop-file-utils
  openbox i3-wm sway xwayland wtype grim weston mutter kwin-wayland kwin-style-breeze dbus
  libwayland-bin libxkbcommon-dev
  wine64 icoutils chromium firefox-esr webkit2gtk-driver
  fonttools
  stress-ng
  libfaketime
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
  dpkg-dev debhelper lintian appstream desktop-file-utils devscripts strip-nondeterminism
)
# Another architecture's build: its cross compiler, the game's libraries
# as that architecture's beside the machine's own (multiarch), the
# emulator that runs its program here, and the libfaketime that sets its
# clock there.
cross() {
  packages+=(crossbuild-essential-"$1" qemu-user-static dpkg-dev "${libraries[@]/%/:$1}" libfaketime:"$1")
}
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
    arm64|armhf) cross "$purpose" ;;
    play) ;;
    *) echo "setup.sh: no purpose '$purpose' (play, test, package, fuzz, reproducible, windows, web, arm64, armhf)" >&2
       exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# An architecture's packages come only once dpkg knows the architecture.
for p in "${missing[@]}"; do
  case "$p" in
    *:*) arch=${p#*:}
         dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch" ;;
  esac
done
# Another apt-get at work holds dpkg's lock: wait for it (up to 10 minutes).
$sudo apt-get -o DPkg::Lock::Timeout=600 update
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
