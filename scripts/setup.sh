#!/usr/bin/env bash
# Installs what zorvanta needs to build, run and test on Debian 12.
set -euo pipefail

packages=(
  g++ cmake pkg-config make
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev fontconfig fonts-liberation
  libgtest-dev libbenchmark-dev
  xvfb xdotool python3 python3-xlib python3-pil
  dpkg-dev desktop-file-utils lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
