#!/usr/bin/env bash
# Builds and runs every test: the sanitizer build (address + undefined behaviour) and the release build,
# each with its whole ctest suite; runs the fuzzers of the table and language readers for a bounded time
# (FUZZ_SECONDS each, default 20); then checks that the benchmarks still build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

JOBS=${JOBS:-$(nproc)}
status=0
passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for type in Sanitize Release; do
  dir="build/${type,,}"
  echo "== ${type}: configure and build (${dir})"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  echo "== ${type}: tests"
  if ! ctest --test-dir "$dir" --output-on-failure -j "$JOBS" 2>&1 | tee "$log"; then
    status=1
  fi
  # ctest's closing line: "100% tests passed, 0 tests failed out of 17".
  if line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1); then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  else
    status=1
  fi
done

echo "== fuzzers (${FUZZ_SECONDS:-20} s each)"
if ! FUZZ_SECONDS=${FUZZ_SECONDS:-20} bash scripts/fuzz.sh; then
  status=1
fi

echo "== benchmarks build"
if ! cmake --build build/release --target bench -j "$JOBS"; then
  status=1
fi

echo "tests: ${passed} passed, ${failed} failed"
exit $status
