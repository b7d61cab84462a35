#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds Tesvali with its tests and runs the whole suite with CTest; then the fuzzing
# pass of the calculation core when it is there. .ci/run calls this.
#   bash scripts/test.sh         (build dir: build; JOBS=n to limit parallelism)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${TESVALI_TEST_BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}

bash scripts/setup.sh
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$jobs"
# Every test sets up what it needs (offscreen platform, its own X servers, its own print server).
ctest --test-dir "$build" --output-on-failure -j"$jobs" --no-tests=error

if [ -f scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh
fi
