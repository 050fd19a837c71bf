#!/usr/bin/env bash
# Builds and runs every test: unit, headless game and real-window tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)"
