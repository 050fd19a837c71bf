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
# And without the options that face never needs, each some code the page
# would carry: compressed, Mac and variable faces, embedded bitmaps and
# colour layers, the glyphs' and the faces' names, hinting (the game draws
# unhinted), subpixel rendering, the cmap formats but 4 (Unicode's), the
# environment's properties.
options_off="FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_MAC_FONTS
  FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
  FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG FT_CONFIG_OPTION_SUBPIXEL_RENDERING
  FT_CONFIG_OPTION_ENVIRONMENT_PROPERTIES TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS
  TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_SFNT_NAMES TT_CONFIG_OPTION_BYTECODE_INTERPRETER
  TT_CONFIG_OPTION_SUBPIXEL_HINTING TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF
  TT_CONFIG_CMAP_FORMAT_0 TT_CONFIG_CMAP_FORMAT_2 TT_CONFIG_CMAP_FORMAT_6 TT_CONFIG_CMAP_FORMAT_8
  TT_CONFIG_CMAP_FORMAT_10 TT_CONFIG_CMAP_FORMAT_12 TT_CONFIG_CMAP_FORMAT_13 TT_CONFIG_CMAP_FORMAT_14"
options_off="$(echo $options_off)"
# Optimised for size: the page loads quicker the smaller it is, and FreeType
# draws each glyph once.
flags="-Oz -DNDEBUG"
# FreeType before 2.13 flattens curves by halving them on a 32-bit
# processor (WebAssembly's) and by steps (DDA) on a 64-bit one, which
# shades a few edge pixels a level apart: steps everywhere, as 2.13 and
# later take them, so that the page draws the pixels of the Linux and
# Windows programs.
by_steps='s/^#  define BEZIER_USE_DDA  0$/#  define BEZIER_USE_DDA  1/'
options_tag="$(echo "$flags $options_off $by_steps" | sha256sum | cut -c 1-8)"
prefix="$cache/emscripten-$emscripten_version-freetype-$freetype_version-${modules// /-}-options-$options_tag"
reuse_or_start "$prefix"
apt-get source --only-source "freetype=$freetype_version" >&2

# Each option off where FreeType's options header defines it, which the
# install keeps for the game's build to see.
options_h="$(echo freetype-*/include/freetype/config/ftoption.h)"
for option in $options_off; do
  grep -q "^#define $option\b" "$options_h" || { echo "web-dependencies.sh: FreeType defines no $option" >&2; exit 1; }
  sed -i "s|^#define $option\b.*|/* $option off for the page */|" "$options_h"
done

sed -i "$by_steps" freetype-*/src/smooth/ftgrays.c

cat > ftmodule.h <<MODULES
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
build_freetype freetype-*/ freetype-build emcmake cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$flags" \
  -DCMAKE_INSTALL_PREFIX="$work/prefix" -DCMAKE_C_FLAGS="-DFT_CONFIG_MODULES_H='\"$work/ftmodule.h\"'"

# Its licence goes with the page.
mkdir -p "$work/prefix/share/licenses"
cp freetype-*/docs/FTL.TXT "$work/prefix/share/licenses/FreeType-LICENSE.txt"

keep_in_cache "$work/prefix" "$prefix"
echo "$prefix"
