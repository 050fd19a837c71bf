#!/usr/bin/env bash
# Builds the Debian package, build-package/zorvanta_<version>_amd64.deb,
# as Debian builds its packages: with Debian's flags and every hardening
# feature (dpkg-buildflags: stack protector, _FORTIFY_SOURCE, format
# security, relro and now; PIE is GCC's default), plus the stack clash and
# control-flow protection Debian 12's dpkg does not give yet. CMake takes
# the flags at the first configuration: the build folder is made afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package
# As dpkg-buildpackage does: the package's folders and archive members
# readable by all whatever the builder's umask (under 077 its folders were
# 0700, /usr/share/doc/zorvanta among them, unreadable by players).
umask 022
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The archive's times from the last commit, not the build's: with the
# flags' path mapping, two builds of one commit give the same package.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS -fstack-clash-protection -fcf-protection"
rm -rf build-package
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
ls -l build-package/zorvanta_*.deb
