#!/usr/bin/env bash
# Builds the Debian package (scripts/build-package.sh) and tries it as a
# player would: installs it on this machine, checks its protections, its
# files, its desktop entry and its metainfo, starts the installed program
# by name from a player's PATH under Xvfb until its first screen, and
# removes it again. Installs system-wide: needs root (or
# sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

scripts/setup.sh package test
scripts/build-package.sh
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
# Removed however the test ends (again after the removal below: a no-op).
trap '$sudo apt-get remove -y -qq zorvanta >/dev/null 2>&1 || true' EXIT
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
# Every protection hardening-check knows, as the installed program has it.
# Two it cannot see in this program: stack clash probes come only in
# functions whose frame passes a page (the program has none), and Debian
# 12's C library start files carry no control-flow property, so the linker
# leaves it off every program linked with them. For those two, every unit
# of the program was compiled with them, as its debug information says.
report=$(hardening-check --nocfprotection /usr/games/zorvanta)
echo "$report"
for protection in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
                  "Read-only relocations" "Immediate binding"; do
  grep -q "^ $protection: yes" <<<"$report" || { echo "the installed program lacks: $protection"; exit 1; }
done
producers=$(readelf --debug-dump=info build-package/zorvanta | grep 'DW_AT_producer.*GNU C++')
units=$(grep -c . <<<"$producers")
protected=$(grep -c -- '-fstack-clash-protection.*-fcf-protection=full' <<<"$producers" || true)
[ "$units" -gt 0 ] && [ "$protected" -eq "$units" ] ||
  { echo "$protected of the program's $units units have stack clash and control-flow protection"; exit 1; }
echo " Stack clash and control-flow protection: every one of the program's $units units"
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
