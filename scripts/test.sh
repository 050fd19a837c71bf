#!/usr/bin/env bash
# Builds and runs every test: the whole suite in a plain build, again under
# AddressSanitizer with UndefinedBehaviorSanitizer, and the tests that share
# the canvas and the key queue between threads under ThreadSanitizer.
#   scripts/test.sh           all three (about ten minutes on two cores)
#   scripts/test.sh --quick   the plain build only
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# run_suite DIR COMPILER_FLAGS [CTEST_ARGS...]
run_suite() {
  local dir=$1 flags=$2
  shift 2
  echo "== $dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@")
}

run_suite build ""
[ "${1:-}" = "--quick" ] && exit 0

# Sanitizer builds are several times slower: the real-window tests give a
# closed window that much longer to end the program.
export ZORVANTA_SLOWDOWN=5
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build-asan "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

# No pause at exit: the tests time how fast a closed window ends the program.
# The exact count of a 20,000-key storm needs the storm taken within one
# game's 31 seconds, too short for this build (0.7 ms a key); the storm that
# the window is closed in runs here.
export TSAN_OPTIONS="halt_on_error=1:atexit_sleep_ms=0"
run_suite build-tsan "-fsanitize=thread" -L "unit|acceptance" -E "acceptance.KeyStorms"
