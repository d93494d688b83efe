#!/usr/bin/env bash
# Builds and runs every test: the sanitizer build (address + undefined behaviour) and the release build,
# each with its whole ctest suite, then checks that the benchmarks still build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

JOBS=${JOBS:-$(nproc)}
status=0
for type in Sanitize Release; do
  dir="build/${type,,}"
  echo "== ${type}: configure and build (${dir})"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  echo "== ${type}: tests"
  if ! ctest --test-dir "$dir" --output-on-failure -j "$JOBS"; then
    status=1
  fi
done

echo "== benchmarks build"
cmake --build build/release --target bench -j "$JOBS"
exit $status
