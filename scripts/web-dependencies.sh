#!/usr/bin/env bash
# Builds FreeType for the web (WebAssembly, with emscripten) from Debian's
# source package, once per machine: the result is kept in a cache folder
# outside the checkout, named by its version and emscripten's, and reused
# while they stay the same. Prints the folder (the prefix to build the game
# against) on stdout. Needs emscripten and dpkg-dev (scripts/build-web.sh
# installs them).
set -euo pipefail
cache="${ZORVANTA_WEB_CACHE:-/var/cache/zorvanta-web}"

. "$(dirname "$0")/debian-sources.sh"
enable_debian_sources

freetype_version="$(newest freetype)"
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"
# FreeType with the modules the game's face needs and nothing more: the
# TrueType driver with its tables (sfnt) and the anti-aliased renderer. The
# page loads quicker the smaller it is.
modules="truetype sfnt smooth"
prefix="$cache/emscripten-$emscripten_version-freetype-$freetype_version-${modules// /-}"
reuse_or_start "$prefix"
apt-get source --only-source "freetype=$freetype_version" >&2

cat > ftmodule.h <<MODULES
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
build_freetype freetype-*/ freetype-build emcmake cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$work/prefix" -DCMAKE_C_FLAGS="-DFT_CONFIG_MODULES_H='\"$work/ftmodule.h\"'"

# Its licence goes with the page.
mkdir -p "$work/prefix/share/licenses"
cp freetype-*/docs/FTL.TXT "$work/prefix/share/licenses/FreeType-LICENSE.txt"

keep_in_cache "$work/prefix" "$prefix"
echo "$prefix"
