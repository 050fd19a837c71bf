#!/usr/bin/env bash
# Builds and runs every test, in the three configurations of
# CMakePresets.json: the whole suite in a plain build (build/), with the
# Windows build (build-windows/, scripts/build-windows.sh) under Wine, the
# web build (build-web/, scripts/build-web.sh) in Chromium, Firefox
# and WebKitGTK and the ARM builds (build-arm64/, build-armhf/) under
# qemu-user, again
# under AddressSanitizer with UndefinedBehaviorSanitizer (build-asan/), and
# the unit and real-window tests under ThreadSanitizer (build-tsan/).
#   scripts/test.sh           all three
#   scripts/test.sh --quick   the plain build only
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
jobs=$(nproc)

# run_preset NAME [CONFIGURE ARGUMENTS]: configure, build and test with one
# preset.
run_preset() {
  echo "== $1"
  cmake --preset "$@"
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

echo "== windows"
scripts/build-windows.sh
zip="$(ls -t "$PWD"/build-windows/zorvanta-*-win64.zip | head -n 1)"
echo "== web"
scripts/build-web.sh
for arch in arm64 armhf; do
  echo "== $arch"
  scripts/setup.sh "$arch"
  cmake --preset "$arch" >/dev/null
  cmake --build --preset "$arch" -j "$jobs"
done
run_preset plain -DZORVANTA_WINDOWS_ZIP="$zip" -DZORVANTA_WEB_PAGE="$PWD/build-web/index.html" \
  -DZORVANTA_ARM64_PROGRAM="$PWD/build-arm64/zorvanta" -DZORVANTA_ARMHF_PROGRAM="$PWD/build-armhf/zorvanta"
[ "${1:-}" = "--quick" ] && exit 0

# Sanitizer builds are several times slower: their presets give a closed
# window that much longer to end the program (ZORVANTA_SLOWDOWN).
run_preset asan

# TSan: no pause at exit, since the tests time how fast a closed window ends
# the program. The exact count of a 20,000-key storm needs the storm taken
# within one game's 31 seconds, too short for this build (0.7 ms a key);
# the storm that the window is closed in runs here.
run_preset tsan
