# Sourced by the scripts that build a library from Debian's source packages
# for another system (windows-dependencies.sh, web-dependencies.sh).

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Lets apt fetch Debian's source packages, from the release the machine
# runs, where it cannot yet.
enable_debian_sources() {
  local sources=/etc/apt/sources.list.d/zorvanta-deb-src.sources codename
  # grep reads all: with -q it would stop apt-cache early, and under
  # pipefail the check would fail and update every time.
  apt-cache showsrc freetype 2>/dev/null | grep '^Version:' >/dev/null && return 0
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  $sudo tee "$sources" >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $sudo apt-get update >&2
}

# source_file PACKAGE VERSION PATTERN: the archive's address of the source
# package's file whose name ends as the pattern (a regular expression)
# says.
source_file() {
  apt-get source --print-uris --only-source "$1=$2" 2>/dev/null | sed -n "s/^'\([^']*$3\)'.*/\1/p" | head -n 1
}

# newest PACKAGE [PATTERN]: the newest version of a source package that apt
# knows and whose file (PATTERN, as source_file takes it: by default its
# small description, the .dsc) the archive holds: an archive may list a
# version whose files it lacks (Debian 13's FreeType +deb13u2, once), and
# the one before it then serves. Asked by fetching that file, newest first.
newest() {
  local version uri found="" probe
  probe="$(mktemp -d)"
  for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -Vru); do
    uri="$(source_file "$1" "$version" "${2:-\.dsc}")"
    if [ -n "$uri" ] && /usr/lib/apt/apt-helper download-file "$uri" "$probe/file" >/dev/null 2>&1; then
      found="$version"
      break
    fi
    echo "debian-sources.sh: the archive lists $1 $version but does not hold it: the version before it" >&2
  done
  rm -rf "$probe"
  [ -n "$found" ] || { echo "debian-sources.sh: the archive holds no version of $1's source" >&2; return 1; }
  echo "$found"
}

# build_freetype SOURCE BUILD CONFIGURE... : FreeType alone, static, into
# the install prefix the configure arguments name. The game's one face is a
# plain TrueType file: no compressed fonts, no PNG glyphs, no shaping.
build_freetype() {
  local source="$1" build="$2"
  shift 2
  "$@" -S "$source" -B "$build" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >&2
  cmake --build "$build" -j "$(nproc)" >&2
  cmake --install "$build" >&2
}

# Prints the cached prefix and ends the script where it was built before;
# else goes into a new work folder ($work), removed when the script ends.
reuse_or_start() {
  local prefix="$1"
  if [ -f "$prefix/done" ]; then
    echo "$prefix"
    exit 0
  fi
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  cd "$work"
}

# Moves a finished prefix into the cache, marked done, where the next build
# finds it.
keep_in_cache() {
  local built="$1" prefix="$2"
  touch "$built/done"
  $sudo mkdir -p "$(dirname "$prefix")"
  $sudo rm -rf "$prefix"
  $sudo mv "$built" "$prefix"
}
