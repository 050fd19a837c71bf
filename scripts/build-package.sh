#!/usr/bin/env bash
# Builds the Debian package, build-package/zorvanta_<version>_amd64.deb,
# with the package preset and cpack, in a build folder made afresh. The package
# preset's build takes Debian's flags with every hardening feature and the
# stack clash and control-flow protection
# (packaging/debian/build-flags.cmake), and cpack gives the same bytes
# from every build of one commit, whatever the builder's umask and clock
# (packaging/debian/CMakeLists.txt).
#   scripts/build-package.sh               this machine's package (amd64)
#   scripts/build-package.sh --arch arm64  the package for 64-bit ARM
#     (Raspberry Pi OS 64-bit, Debian arm64), build-package-arm64/
#     zorvanta_<version>_arm64.deb, with Debian's cross compiler and the
#     libraries as arm64 (the package-arm64 preset)
#   scripts/build-package.sh --arch armhf  the same for 32-bit ARM (the
#     32-bit Raspberry Pi OS on a Pi 2 or later, Debian armhf)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=package
setup=(package)
case "${1:-}" in
  "") ;;
  --arch)
    [ "${2:-}" = "$(dpkg --print-architecture)" ] || { preset=package-${2:-}; setup+=("${2:-}"); } ;;
  *) echo "usage: build-package.sh [--arch arm64|armhf]" >&2; exit 2 ;;
esac
grep -q "\"name\": \"$preset\"" CMakePresets.json ||
  { echo "build-package.sh: no package for the architecture '${2:-}' (arm64, armhf)" >&2; exit 2; }
scripts/setup.sh "${setup[@]}"
folder=build-${preset}
rm -rf "$folder"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
(cd "$folder" && cpack -G DEB >/dev/null)
ls -l "$folder"/zorvanta_*.deb
