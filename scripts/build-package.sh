#!/usr/bin/env bash
# Builds the Debian package, build-package/zorvanta_<version>_amd64.deb,
# by the README's commands, in a build folder made afresh. The package
# preset's build takes Debian's flags with every hardening feature and the
# stack clash and control-flow protection
# (packaging/debian/build-flags.cmake), and cpack gives the same bytes
# from every build of one commit, whatever the builder's umask and clock
# (packaging/debian/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package
rm -rf build-package
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
ls -l build-package/zorvanta_*.deb
