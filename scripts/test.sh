#!/usr/bin/env bash
# Builds and runs every test. The whole suite runs once, in the sanitizer build (address + undefined
# behaviour). The release build (optimised, without link-time optimisation so that it stays quick to
# build) then proves what only it can: that the benchmarks build, and that every battle scenario plays to
# the same bytes as under the sanitizers, so the optimiser changes no battle. Last, the fuzzers of the
# table and language readers run for a bounded time (FUZZ_SECONDS each, default 20).
#
# A compiler cache is used when ccache is installed (CMakeLists.txt finds it; CCACHE_DIR chooses its
# folder, ~/.cache/ccache by default). JOBS sets the parallel jobs (default: the cores this process may
# use, so `taskset -c 0,1` gives 2).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

JOBS=${JOBS:-$(nproc)}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# Without this, ccache keys every compilation with debug information (all of the sanitizer build) by
# the folder it runs in, so a fresh clone in another folder would miss the whole cache.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
status=0
passed=0
failed=0
log=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$log" "$work"' EXIT
stage() { echo "== $* ($(date +%T))"; }

stage "Sanitize: configure and build (build/sanitize)"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DLANEHOLD_BENCH=OFF >/dev/null
cmake --build build/sanitize -j "$JOBS"
stage "Sanitize: tests"
if ! ctest --test-dir build/sanitize --output-on-failure -j "$JOBS" 2>&1 | tee "$log"; then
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

stage "Release: configure and build the simulator and the benchmarks (build/release)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANEHOLD_LTO=OFF -DLANEHOLD_TESTS=OFF \
  >/dev/null
if ! cmake --build build/release -j "$JOBS" --target lanehold-sim lanehold-save lanehold bench; then
  status=1
  failed=$((failed + 1))
else
  stage "Release: every scenario plays as under the sanitizers"
  same=0
  differ=0
  for scenario in tests/scenarios/*.json; do
    [[ $scenario == *.expect.json ]] && continue
    name=$(basename "$scenario" .json)
    for type in sanitize release; do
      code=0
      "build/$type/app/lanehold-sim" run "$scenario" >"$work/$name.$type" 2>&1 || code=$?
      echo "exit $code" >>"$work/$name.$type"
    done
    if cmp -s "$work/$name.sanitize" "$work/$name.release"; then
      same=$((same + 1))
    else
      differ=$((differ + 1))
      echo "scenario $name: the release build's output differs from the sanitizer build's" >&2
      diff "$work/$name.sanitize" "$work/$name.release" | head -n 5 >&2 || true
    fi
  done
  echo "scenarios: ${same} the same, ${differ} different"
  passed=$((passed + same))
  failed=$((failed + differ))
  if ((differ > 0 || same == 0)); then status=1; fi
fi

stage "fuzzers (${FUZZ_SECONDS:-20} s each)"
if ! FUZZ_SECONDS=${FUZZ_SECONDS:-20} JOBS=$JOBS bash scripts/fuzz.sh; then
  status=1
fi

echo "tests: ${passed} passed, ${failed} failed"
exit $status
