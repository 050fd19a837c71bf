#!/usr/bin/env bash
# Runs test labels of the plain build (build/, made by scripts/test.sh)
# while stress-ng keeps every core busy at the same priority, as a busy
# machine would: a green run must not depend on a quiet one.
#   scripts/test-under-load.sh [ROUNDS] [LABEL ...]
# Three rounds of the acceptance, wine and web labels by default; prints
# each label's time and result, and exits non-zero if any failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
rounds=${1:-3}
[ $# -eq 0 ] || shift
labels=("$@")
[ ${#labels[@]} -gt 0 ] || labels=(acceptance wine web)
[ -f build/CTestTestfile.cmake ] || { echo "no build/: run scripts/test.sh --quick first" >&2; exit 2; }

stress-ng --cpu "$(nproc)" --timeout 0 >/dev/null 2>&1 &
stress=$!
trap 'kill $stress 2>/dev/null; wait $stress 2>/dev/null || true' EXIT
failed=0
for round in $(seq "$rounds"); do
  for label in "${labels[@]}"; do
    log=build/Testing/under-load-$round-$label.log
    start=$(date +%s)
    if (cd build && ctest -L "^$label\$" -j "$(nproc)" --output-on-failure) >"$log" 2>&1; then result=passed
    else result=FAILED; failed=1; fi
    echo "round $round, $label: $result in $(( $(date +%s) - start )) s ($(grep -E 'tests passed' "$log"); $log)"
  done
done
exit $failed
