#!/usr/bin/env bash
# Builds the game in release mode and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}" --target lanehold lanehold-sim lanehold-save
exec build/release/app/lanehold "$@"
