#!/usr/bin/env bash
# Proves that a new backend is one folder and one list entry: in a scratch
# clone of the committed tree, copies src/platform/template/ under a new
# name, adds the name to the list of backends, and builds the program with
# it, which must say it has no display and end with status 1. Fails if
# anything else had to change.
#   scripts/new-backend-check.sh [NAME]   (default: example)
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:-example}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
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
cmake -S . -B build -DZORVANTA_BACKEND="$name" -DBUILD_TESTING=OFF >build.log 2>&1 || { cat build.log >&2; exit 1; }
grep -q "The program's backend: $name" build.log
cmake --build build -j "$(nproc)" >>build.log 2>&1 || { cat build.log >&2; exit 1; }
status=0
said=$(build/zorvanta 2>&1) || status=$?
if [ "$said" != "zorvanta: the template backend has no display" ] || [ "$status" -ne 1 ]; then
  printf 'the program built with %s said "%s" and ended with status %d\n' "$name" "$said" "$status" >&2
  exit 1
fi
echo "a backend named $name: one folder and one list entry; its program says it has no display, status 1"
