#!/usr/bin/env bash
# Proves that a new backend is one folder and one list entry, and starts
# out building anywhere: in a scratch clone of the committed tree, copies
# src/platform/template/ under a new name, adds the name to the list of
# backends, and builds the program with it for Linux and, with the cross
# compiler, for Windows, where under Wine (no display, a prefix of its
# own) it must say it has no display and end with status 1. Fails if
# anything else had to change. (The template's own failed start on Linux
# is the contract's case, tests/CMakeLists.txt.)
#   scripts/new-backend-check.sh [NAME]   (default: example)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test windows
windows_prefix="$(scripts/windows-dependencies.sh)"
toolchain="$PWD/packaging/windows/toolchain.cmake"
name=${1:-example}
scratch=$(mktemp -d)
# Wine without a display, without the add-ons it would offer to install
# and without its debug output, its prefix and its server's folder in the
# scratch folder.
wine=(env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$scratch/wine" TMPDIR="$scratch/wine-tmp"
      WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all)
# Wine's server and its programs ended, and waited for, before their
# folder goes.
clean_up() {
  if [ -d "$scratch/wine-tmp" ]; then
    "${wine[@]}" /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
    "${wine[@]}" timeout 60 /usr/lib/wine/wineserver64 -w || echo "Wine's server for $scratch/wine did not end within 60 s" >&2
  fi
  rm -rf "$scratch"
}
trap clean_up EXIT
# fail LOG: the log, and the script fails.
fail() {
  cat "$1" >&2
  exit 1
}

git clone -q . "$scratch/tree"
cd "$scratch/tree"
cp -r src/platform/template "src/platform/$name"
sed -i "s/^set(program_backends \(.*\))$/set(program_backends \1 $name)/" src/platform/CMakeLists.txt
changed=$(git status --porcelain)
expected=$(printf ' M src/platform/CMakeLists.txt\n?? src/platform/%s/' "$name")
if [ "$changed" != "$expected" ]; then
  printf 'adding the backend changed more than its folder and the list:\n%s\n' "$changed" >&2
  exit 1
fi
git diff --unified=0 src/platform/CMakeLists.txt | grep '^[-+]set'

# build FOLDER [CONFIGURE ARGUMENTS]: the program built with the backend.
build() {
  local folder=$1
  shift
  cmake -S . -B "$folder" -DZORVANTA_BACKEND="$name" -DBUILD_TESTING=OFF "$@" >"$folder.log" 2>&1 || fail "$folder.log"
  grep -q "The program's backend: $name" "$folder.log" || fail "$folder.log"
  cmake --build "$folder" -j "$(nproc)" >>"$folder.log" 2>&1 || fail "$folder.log"
}
build build
# For Windows against the dependencies scripts/build-windows.sh builds
# with, linked static as the zip's program is, so that it runs without
# MinGW's DLLs.
build build-windows -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$windows_prefix" -Dfreetype_DIR="$windows_prefix/lib/cmake/freetype" \
  -DCMAKE_EXE_LINKER_FLAGS=-static

mkdir "$scratch/wine-tmp"
"${wine[@]}" timeout 120 /usr/lib/wine/wine64 wineboot --init >wine.log 2>&1 ||
  { echo "Wine did not make its prefix within 120 s" >>wine.log; fail wine.log; }
status=0
said=$("${wine[@]}" timeout 60 /usr/lib/wine/wine64 build-windows/zorvanta.exe 2>&1) || status=$?
said=${said//$'\r'/}
if [ "$said" != "zorvanta: the template backend has no display" ] || [ "$status" -ne 1 ]; then
  printf 'the Windows program built with %s said "%s" under Wine and ended with status %d\n' "$name" "$said" "$status" >&2
  exit 1
fi
echo "a backend named $name: one folder and one list entry; built for Linux and for Windows, where its program says it has no display, status 1"
