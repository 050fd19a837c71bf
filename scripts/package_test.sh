#!/usr/bin/env bash
# Builds the Debian package and tries it as a player would: installs it on
# this machine, checks its files and its desktop entry, starts the installed
# program from PATH under Xvfb until its first screen, and removes it again.
# Installs system-wide: needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

scripts/setup.sh package test
scripts/build.sh
(cd build && rm -f zorvanta_*.deb && cpack -G DEB)
deb=$(ls "$PWD"/build/zorvanta_*.deb)
echo "== $deb"
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Section|Depends):'
lintian --fail-on error "$deb"

$sudo apt-get install -y -qq --no-install-recommends "$deb"
files=(
  /usr/bin/zorvanta
  /usr/share/applications/zorvanta.desktop
  /usr/share/icons/hicolor/scalable/apps/zorvanta.svg
  /usr/share/icons/hicolor/48x48/apps/zorvanta.png
  /usr/share/icons/hicolor/128x128/apps/zorvanta.png
  /usr/share/icons/hicolor/256x256/apps/zorvanta.png
  /usr/share/man/man6/zorvanta.6.gz
  /usr/share/doc/zorvanta/copyright
  /usr/share/doc/zorvanta/changelog.gz
)
for f in "${files[@]}"; do
  [ -f "$f" ] || { echo "missing after install: $f"; exit 1; }
done
desktop-file-validate /usr/share/applications/zorvanta.desktop
(cd tests && /usr/bin/python3 installed_test.py)

$sudo apt-get remove -y -qq zorvanta
for f in "${files[@]}"; do
  [ ! -e "$f" ] || { echo "left after removal: $f"; exit 1; }
done
echo "package test passed: built, installed, started, removed"
