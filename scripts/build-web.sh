#!/usr/bin/env bash
# Builds zorvanta for the web into build-web/: index.html, one file that
# holds the game and its face and opens from a folder or any web server,
# and the zip, zorvanta-<version>-web.zip. FreeType is built from Debian's
# sources the first time and kept outside the checkout
# (scripts/web-dependencies.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web
# Debian's emscripten finds its JavaScript modules (acorn) through this,
# also under a node that is not Debian's.
export NODE_PATH=/usr/share/nodejs
prefix="$(scripts/web-dependencies.sh)"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -Dfreetype_DIR="$prefix/lib/cmake/freetype" >/dev/null
cmake --build build-web -j "$(nproc)"
(cd build-web && cpack >/dev/null)
ls -l build-web/index.html build-web/zorvanta-*-web.zip
