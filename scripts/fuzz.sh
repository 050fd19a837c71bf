#!/usr/bin/env bash
# Builds the fuzzers (the fuzz preset: clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each from its corpus in
# tests/fuzz/corpus/, for a time or a number of inputs:
#   scripts/fuzz.sh [--seconds S | --runs N] [NAME ...]
# Default: a minute for each fuzzer (CI's run), however fast the machine;
# for a longer search, --seconds 600. New inputs that reach further go to
# build-fuzz/corpus/<name> (the tree's corpus stays as it is); an input
# that crashes or that a sanitizer reports is left in
# build-fuzz/artifacts/, and the script fails: make it a plain test.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=(-max_total_time=60)
case "${1:-}" in
  --runs) limit=(-runs="$2"); shift 2 ;;
  --seconds) limit=(-max_total_time="$2"); shift 2 ;;
esac
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(face scales keys play)
scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null && mkdir -p build-fuzz
cmake --build --preset fuzz -j "$(nproc)" --target "${names[@]/#/fuzz_}" >build-fuzz/build.log || { tail -30 build-fuzz/build.log; exit 1; }
mkdir -p build-fuzz/artifacts
for name in "${names[@]}"; do
  mkdir -p "build-fuzz/corpus/$name"
  # Inputs beside its corpus that the build names (tests/fuzz/CMakeLists.txt).
  seeds=()
  [ ! -f "build-fuzz/seeds/$name" ] || seeds=(-seed_inputs="@build-fuzz/seeds/$name")
  echo "== fuzz_$name"
  log="build-fuzz/fuzz_$name.log"
  status=0
  "build-fuzz/fuzz_$name" "${limit[@]}" "${seeds[@]}" -max_len=262144 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/artifacts/$name-" -print_final_stats=1 \
    "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  grep -E 'stat::(number_of_executed_units|new_units_added)|^#[0-9]+[[:space:]]+DONE' "$log" || true
  if [ "$status" -ne 0 ]; then
    grep -E -A20 'ERROR|runtime error|SUMMARY' "$log" | head -60
    echo "fuzz_$name failed (status $status): the input is in build-fuzz/artifacts/, the log in $log"
    exit 1
  fi
done
echo "fuzzers passed: ${names[*]}"
