#!/usr/bin/env bash
# Builds the Debian package (scripts/build-package.sh) and tries it as a
# player would: installs it on this machine, checks its protections, its
# files, its desktop entry and its metainfo, starts the installed program
# by name from a player's PATH under Xvfb until its first screen, and
# removes it again. Installs system-wide: needs root (or
# sudo).
#   scripts/package_test.sh               this machine's package (amd64)
#   scripts/package_test.sh --arch arm64  the arm64 package, installed as
#     a Raspberry Pi owner would install it, with the arm64 architecture
#     added to dpkg: its dependencies the arm64 libraries, the installed
#     program run by qemu-user
#   scripts/package_test.sh --arch armhf  the same for the armhf package
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

native=$(dpkg --print-architecture)
arch=$native
case "${1:-}" in
  "") ;;
  --arch) arch=${2:-} ;;
  *) echo "usage: package_test.sh [--arch arm64|armhf]" >&2; exit 2 ;;
esac
folder=build-package
[ "$arch" = "$native" ] || folder=build-package-$arch
scripts/setup.sh package test
scripts/build-package.sh --arch "$arch"
deb=$(ls "$PWD"/$folder/zorvanta_*_"$arch".deb)
echo "== $deb"
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Section|Depends|Recommends):'
[ "$(dpkg-deb --field "$deb" Section)" = games ] || { echo "Section is not games"; exit 1; }
# GNOME's Wayland draws the title bar through libdecor's plugin.
dpkg-deb --field "$deb" Recommends Depends | grep -q 'libdecor-0-plugin-1-cairo' ||
  { echo "libdecor's plugin is neither recommended nor required"; exit 1; }
# lintian leaves a file of its own in TMPDIR: in a folder removed after.
lintian_folder=$(mktemp -d)
TMPDIR=$lintian_folder lintian --fail-on error,warning "$deb" || { rm -rf "$lintian_folder"; exit 1; }
rm -rf "$lintian_folder"

id=org.zorvanta.Zorvanta
# Removed however the test ends (again after the removal below: a no-op).
trap '$sudo apt-get remove -y -qq zorvanta >/dev/null 2>&1 || true' EXIT
$sudo apt-get install -y -qq --no-install-recommends "$deb"
# Each library the program links came as the package's architecture's.
for library in $(dpkg-deb --field "$deb" Depends | tr ',' '\n' | awk '$1 ~ /^lib/ {print $1}'); do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$library:$arch" 2>/dev/null)" = installed ] ||
    { echo "the dependency $library:$arch is not installed"; exit 1; }
done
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
# On arm64 the control-flow protection is the branch protection; GCC has
# none for armhf's processors. hardening-check's stack clash and
# control-flow checks read x86's instructions and properties only (its
# objdump cannot read ARM's: that complaint is left out).
case "$arch" in
  amd64) protections=(-fstack-clash-protection -fcf-protection=full) ;;
  arm64) protections=(-fstack-clash-protection -mbranch-protection=standard) ;;
  *) protections=(-fstack-clash-protection) ;;
esac
report=$(hardening-check --nocfprotection /usr/games/zorvanta 2>/dev/null)
echo "$report"
for protection in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
                  "Read-only relocations" "Immediate binding"; do
  grep -q "^ $protection: yes" <<<"$report" || { echo "the installed program lacks: $protection"; exit 1; }
done
producers=$(readelf --debug-dump=info $folder/zorvanta | grep 'DW_AT_producer.*GNU C++')
units=$(grep -c . <<<"$producers")
for flag in "${protections[@]}"; do
  protected=$(grep -c -- " $flag" <<<"$producers" || true)
  [ "$units" -gt 0 ] && [ "$protected" -eq "$units" ] ||
    { echo "$protected of the program's $units units were compiled with $flag"; exit 1; }
done
echo " ${protections[*]}: every one of the program's $units units"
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
# Another architecture's program is run by qemu-user, some times slower.
emulated=()
slowdown=1
[ "$arch" = "$native" ] || { emulated=(--under-qemu); slowdown=3; }
(cd tests/scenarios && PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games ZORVANTA_SLOWDOWN=$slowdown \
   /usr/bin/python3 -B installed_test.py "${emulated[@]}")

$sudo apt-get remove -y -qq zorvanta
for f in "${files[@]}"; do
  [ ! -e "$f" ] || { echo "left after removal: $f"; exit 1; }
done
echo "package test passed: built, installed, started, removed"
