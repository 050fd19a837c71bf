#!/usr/bin/env bash
# Configures and builds zorvanta and its tests in build/ (the plain preset).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset plain
cmake --build --preset plain -j "$(nproc)"
