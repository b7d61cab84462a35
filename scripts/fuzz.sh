#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (the calculation core, its case file reader and the code check; the CSV reader and command line of
# tesvali-calc) with clang in build-fuzz and runs each for a few seconds. Exits non-zero on a
# finding (crash, sanitizer report, broken property) or when the build fails. A finding leaves its input in build-fuzz/findings/.
#   FUZZ_SECONDS  seconds per target (default 5); JOBS=n limits the parallel build jobs
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-5}"
cxx="${FUZZ_CXX:-clang++-14}"

mkdir -p "$build"
cmake -S "$root" -B "$build" -DTESVALI_FUZZ=ON -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_text_to_number fuzz_formulas fuzz_case_file fuzz_code_thickness fuzz_calc -j"${JOBS:-$(nproc)}"

mkdir -p "$build/findings"
status=0
for target in text_to_number formulas case_file code_thickness calc; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    seeds=()
    [[ -d "$root/tests/fuzz/seeds/$target" ]] && seeds+=("$root/tests/fuzz/seeds/$target")
    echo "== fuzz_$target for ${seconds}s"
    if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$corpus" "${seeds[@]}" \
        >"$build/fuzz_$target.log" 2>&1; then
        tail -n 60 "$build/fuzz_$target.log"
        echo "fuzz_$target: finding, see $build/findings/ and $build/fuzz_$target.log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units' "$build/fuzz_$target.log" || true
    fi
done
exit "$status"
