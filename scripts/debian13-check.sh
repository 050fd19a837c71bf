#!/usr/bin/env bash
# The game on Debian 13 (trixie) as a player and a packager there have it,
# in a root of Debian 13 (scripts/debian-root.sh: made with mmdebstrap,
# kept a week), its programs shown on X servers of this machine:
# - the package built here on Debian 12 (build-package/, which
#   scripts/package_test.sh builds) installed there with apt: its first
#   screen and instructions page the same bytes as this machine's
#   program's (build/, which scripts/test.sh builds), the menu keys and
#   "3.Exit", a game to its end, a loss (tests/scenarios/elsewhere_test.py);
# - from a clean clone of the last commit there, the README's commands:
#   scripts/play.sh to its window (the same bytes again), then
#   scripts/build-package.sh (its program protected) and
#   scripts/build-web.sh, whose page plays in Chromium, Firefox and
#   WebKitGTK here with this machine's program's pixels
#   (tests/scenarios/web_test.py).
# Everything started in the root is stopped and everything mounted there
# unmounted when the check ends, however it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/debian-root.sh
scripts/setup.sh test
native=$PWD/build/zorvanta
deb=$(ls "$PWD"/build-package/zorvanta_*_amd64.deb)
driver=$PWD/build/tests/web-driver
[ -x "$native" ] && [ -d "$driver/node_modules" ] ||
  { echo "debian13-check.sh: run scripts/test.sh first (build/zorvanta and the browsers' drivers)" >&2; exit 1; }
scenario() {
  (cd tests/scenarios && /usr/bin/python3 -B "$@")
}

root=$(make_root trixie)
enter_root "$root"
echo "== Debian 13 root: $root (made $(cat "$root/made"))"
in_root apt-get update -qq

echo "== the package built on Debian 12, installed with apt"
cp "$deb" "$root/tmp/"
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >/dev/null
scenario elsewhere_test.py --root "$root" /usr/games/zorvanta "$native"
in_root apt-get remove -y -qq zorvanta >/dev/null
rm "$root/tmp/$(basename "$deb")"

echo "== a clean clone: scripts/play.sh"
clone=/root/zorvanta
rm -rf "${root:?}$clone"
git clone -q "$PWD" "$root$clone"
# With no display it installs and builds, then says why it cannot open
# the window; with one, it opens the window.
said=$(in_root "$clone/scripts/play.sh" 2>&1 >/dev/null | tail -n 1) && status=0 || status=$?
[ "$status" = 1 ] && [ "$said" = "zorvanta: no display to open the window on (x11 not available)" ] ||
  { echo "play.sh with no display: status $status, '$said'" >&2; exit 1; }
scenario elsewhere_test.py --root "$root" "$clone/scripts/play.sh" "$native" FirstScreen

echo "== a clean clone: scripts/build-package.sh"
in_root "$clone/scripts/build-package.sh"
# Every protection as on Debian 12 (scripts/package_test.sh); Debian 13's
# hardening-check also asks for arm64's branch protection on amd64.
in_root bash -c "cd $clone && dpkg-deb --extract build-package/zorvanta_*_amd64.deb /tmp/unpacked &&
  hardening-check --nocfprotection --nobranchprotection /tmp/unpacked/usr/games/zorvanta && rm -rf /tmp/unpacked"

echo "== a clean clone: scripts/build-web.sh, the page in the three browsers"
in_root "$clone/scripts/build-web.sh"
pictures=$(mktemp -d)
scenario web_test.py "$root$clone/build-web/index.html" "$native" "$driver" "$pictures" \
  FirstScreen FirefoxFirstScreen WebKitFirstScreen TypedKeys FirefoxTypedKeys WebKitTypedKeys GamePlay
rm -rf "$pictures"
echo "debian13-check passed: the Debian 12 package, play.sh, build-package.sh and build-web.sh on Debian 13"
