#!/usr/bin/env bash
# Configures and builds zorvanta and its tests in build/ (the plain preset);
# arguments go to the configure step (-DBUILD_TESTING=OFF: the game alone).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset plain "$@"
cmake --build --preset plain -j "$(nproc)"
