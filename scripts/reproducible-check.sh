#!/usr/bin/env bash
# Builds the things we ship (the Debian packages for amd64, arm64 and armhf, the
# Windows zip and the web page with its zip) twice from the last commit, and checks that
# both builds give the same bytes. The second build differs from the first
# as two builders' machines may: another folder (of another depth), another
# umask, a clock a year and more ahead (faketime), another time zone and
# locale. Each builds SDL2 and FreeType for Windows and the web afresh, in
# caches of its own beside its clone, so their bytes are compared too
# through the programs linked with them. On a difference, Debian's
# diffoscope shows where it lies. Uncommitted changes are left out: each
# build is a clone of HEAD.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package windows web reproducible arm64 armhf
work=$(mktemp -d /tmp/zorvanta-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Debian's source packages reachable before the two builds start together.
. scripts/debian-sources.sh
enable_debian_sources

# build FOLDER COMMAND...: a clone of HEAD in FOLDER, its five builds run
# through COMMAND (the variations), with the dependencies' caches beside it.
build() {
  local folder=$1
  shift
  git clone -q . "$folder"
  (cd "$folder" &&
   export ZORVANTA_WINDOWS_CACHE=$folder-windows-cache ZORVANTA_WEB_CACHE=$folder-web-cache &&
   "$@" bash -c 'scripts/build-package.sh && scripts/build-package.sh --arch arm64 &&
                 scripts/build-package.sh --arch armhf && scripts/build-windows.sh &&
                 scripts/build-web.sh' >build.log 2>&1) ||
    { tail -n 30 "$folder/build.log"; echo "reproducible-check: the build in $folder failed"; return 1; }
}
first_build=$work/first/zorvanta
second_build=$work/second/a/deeper/folder/zorvanta
# The two at once: much of building the dependencies is their configuration,
# one check after another, which the other build's compiling overlaps.
echo "== two builds, the second in another folder, umask, clock, time zone and locale"
build "$first_build" env TZ=UTC LC_ALL=C.UTF-8 bash -c 'umask 022 && exec "$@"' umask &
first_pid=$!
# The times its tools set on files (dpkg-source's, unpacking the
# dependencies) moved with its clock: libfaketime refuses them otherwise.
build "$second_build" env FAKE_UTIME=1 faketime -f +400d env TZ=Pacific/Kiritimati LC_ALL=C \
  bash -c 'umask 077 && exec "$@"' umask &
second_pid=$!
built=0
wait "$first_pid" || built=1
wait "$second_pid" || built=1
[ "$built" -eq 0 ] || exit 1

# Patterns, matched in each build's folder (not in this one, whose builds
# may be older or other).
artefacts=('build-package/zorvanta_*.deb' 'build-package-arm64/zorvanta_*.deb' 'build-package-armhf/zorvanta_*.deb'
           'build-windows/zorvanta-*-win64.zip' build-web/index.html 'build-web/zorvanta-*-web.zip')
failed=0
for pattern in "${artefacts[@]}"; do
  first=$(ls "$first_build"/$pattern)
  second=$(ls "$second_build"/$pattern)
  if cmp -s "$first" "$second"; then
    echo "same bytes: $pattern ($(stat -c %s "$first") bytes, sha256 $(sha256sum "$first" | cut -c1-16))"
  else
    echo "DIFFERENT: $pattern"
    diffoscope --text - --max-report-size 200000 "$first" "$second" || true
    failed=1
  fi
done
[ "$failed" -eq 0 ] || { echo "reproducible-check: two builds of one commit differ"; exit 1; }
echo "reproducible-check passed: each of the ${#artefacts[@]} the same from both builds"
