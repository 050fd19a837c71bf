#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
scripts/build.sh -DBUILD_TESTING=OFF
exec build/zorvanta
