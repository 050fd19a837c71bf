#!/usr/bin/env bash
# Builds the Debian package and tries it as a player would: installs it on
# this machine, checks its files, its desktop entry and its metainfo, starts
# the installed program by name from a player's PATH under Xvfb until its
# first screen, and removes it again. Installs system-wide: needs root (or
# sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

scripts/setup.sh package test
cmake --preset package
cmake --build --preset package -j "$(nproc)"
(cd build-package && rm -f zorvanta_*.deb && cpack -G DEB)
deb=$(ls "$PWD"/build-package/zorvanta_*.deb)
echo "== $deb"
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Section|Depends|Recommends):'
[ "$(dpkg-deb --field "$deb" Section)" = games ] || { echo "Section is not games"; exit 1; }
# GNOME's Wayland draws the title bar through libdecor's plugin.
dpkg-deb --field "$deb" Recommends Depends | grep -q 'libdecor-0-plugin-1-cairo' ||
  { echo "libdecor's plugin is neither recommended nor required"; exit 1; }
lintian --fail-on error,warning "$deb"

id=org.zorvanta.Zorvanta
$sudo apt-get install -y -qq --no-install-recommends "$deb"
files=(
  /usr/games/zorvanta
  /usr/share/applications/$id.desktop
  /usr/share/metainfo/$id.metainfo.xml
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
# The game's licence (MIT, Debian's Expat) where distributions and
# software centres read it.
grep -qx 'License: Expat' /usr/share/doc/zorvanta/copyright ||
  { echo "the copyright file does not give the game's licence"; exit 1; }
grep -q '<project_license>MIT</project_license>' /usr/share/metainfo/$id.metainfo.xml ||
  { echo "the metainfo does not give the game's licence"; exit 1; }
desktop-file-validate /usr/share/applications/$id.desktop
appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml
# The menu entry starts what the manual page describes.
grep -qx 'Exec=zorvanta' /usr/share/applications/$id.desktop
zcat /usr/share/man/man6/zorvanta.6.gz | grep -q '^\.B zorvanta$'
# A player's PATH, as Debian's /etc/profile gives it, has /usr/games.
(cd tests/scenarios && PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games /usr/bin/python3 -B installed_test.py)

$sudo apt-get remove -y -qq zorvanta
for f in "${files[@]}"; do
  [ ! -e "$f" ] || { echo "left after removal: $f"; exit 1; }
done
echo "package test passed: built, installed, started, removed"
