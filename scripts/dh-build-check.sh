#!/usr/bin/env bash
# Builds the Debian package as docs/packaging.md tells a distribution's
# packager to, so that the guide's recipe cannot drift from the code: in a
# copy of the last commit, the guide's debian/ files (the fenced block
# after a line "<!-- debian/FILE -->" is FILE) and its commands (the block
# after "<!-- commands -->", run in the source folder), dpkg-buildpackage
# with dh and its tests, with no display. Then the package: the program
# in /usr/games, the build's face packages among its dependencies, the
# protections hardening-check knows (scripts/package_test.sh says why
# without the control-flow one), and lintian. Leaves nothing behind.
#   scripts/dh-build-check.sh [GUIDE]   (default: the last commit's
#     docs/packaging.md; another file to try an edit of the guide)
set -euo pipefail
given=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
# The game's build dependencies, its tests' and the package tools.
scripts/setup.sh package test
command -v dh >/dev/null ||
  { echo "dh-build-check: dh is missing: scripts/setup.sh's package purpose must install debhelper" >&2; exit 1; }
work=$(mktemp -d /tmp/zorvanta-dh-build.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "dh-build-check: $*" >&2
  exit 1
}

source=$work/zorvanta
mkdir "$source" "$work/home"
git archive HEAD | tar -x -C "$source"
guide=${given:-$source/docs/packaging.md}
# block NAME: the guide's fenced block after the line "<!-- NAME -->".
block() {
  awk -v marker="<!-- $1 -->" '
    $0 == marker { wanted = 1; next }
    wanted && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$guide"
}
files=$(sed -n 's|^<!-- \(debian/[^ ]*\) -->$|\1|p' "$guide")
[ -n "$files" ] || fail "$guide has no debian/ files"
for file in $files; do
  mkdir -p "$source/$(dirname "$file")"
  block "$file" >"$source/$file"
  [ -s "$source/$file" ] || fail "$guide: no block after <!-- $file -->"
done
chmod +x "$source/debian/rules"
commands=$(block commands)
[ -n "$commands" ] || fail "$guide: no block after <!-- commands -->"

echo "== the guide's recipe (${files//$'\n'/, }), with no display, on $(nproc) cores"
# No display, no Wayland runtime folder that SDL would look in, a home of
# its own; the tests on, whatever this shell's options.
(cd "$source" &&
 env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY -u XDG_RUNTIME_DIR -u DEB_BUILD_PROFILES HOME="$work/home" \
   DEB_BUILD_OPTIONS="parallel=$(nproc)" bash -euo pipefail -c "$commands") >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log"; fail "the guide's recipe failed (above: the end of its log)"; }
# The tests ran, all passed, and none of them is acceptance's, which
# starts displays and desktops that a build machine does not have.
grep -E '^100% tests passed, 0 tests failed out of [1-9]' "$work/build.log" ||
  fail "the recipe ran no tests"
labels=$(sed -n '/^Label Time Summary:/,/^$/s/^\([a-z0-9]*\) *=.*/\1/p' "$work/build.log")
echo "labels: ${labels//$'\n'/ }"
! grep -qx acceptance <<<"$labels" || fail "the recipe runs the acceptance tests, which need Xvfb and desktops"

arch=$(dpkg --print-architecture)
deb=$(ls "$work"/zorvanta_*_"$arch".deb)
echo "== $(basename "$deb")"
grep -q ' \./usr/games/zorvanta$' <<<"$(dpkg-deb --contents "$deb")" || fail "the package has no /usr/games/zorvanta"
face=$(sed -n 's/^ *"depends": "\(.*\)",$/\1/p' "$source"/obj-*/face.json)
[ -n "$face" ] && grep -qxF " $face" <<<"$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ */ /')" ||
  fail "the package does not depend on the face's packages as the build names them: $face"
dpkg-deb --extract "$deb" "$work/unpacked"
hardening-check --nocfprotection "$work/unpacked/usr/games/zorvanta" || fail "the program lacks a protection"
# lintian leaves a file of its own in TMPDIR: in the scratch folder.
TMPDIR=$work lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$work"/zorvanta_*_"$arch".changes
echo "dh-build-check passed: the guide's recipe builds, tests with no display, and gives /usr/games/zorvanta, protected"
