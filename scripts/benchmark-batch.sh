#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tesvali-calc batch against two baselines built and measured in the same run, on one core:
#   - a pandas/numpy script that reads the same CSV, evaluates the same formulas vectorised in
#     single precision and writes the same columns (goal: tesvali-calc at least 3 times faster);
#   - the floor (bench/batch_floor.cpp): a minimal program that only reads the CSV, parses every
#     field with std::from_chars, evaluates each row's formula and writes the same columns with
#     the same number text (goal: tesvali-calc at least 0.5 of its rows per second).
# Then the speed-up of --jobs 2, 4 and 8 on as many cores over --jobs 1 on one (goal: at least
# 0.75 x N), with the output byte for byte that of --jobs 1, and the peak memory of tesvali-calc for
# 1,000,000 and 10,000,000 rows streamed through a pipe (goal: within 10 % of each other). Each
# time is the median of ROUNDS interleaved rounds. Not part of the test suite.
#   ROWS    rows of the timed runs (default 1000000)
#   ROUNDS  rounds (default 3)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-release"
rows="${ROWS:-1000000}"
rounds="${ROUNDS:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Debian's interpreter, whose pandas and numpy come from python3-pandas.
python=/usr/bin/python3
if ! "$python" -c 'import pandas, numpy' 2>/dev/null; then
    as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q python3-pandas >/dev/null
fi
command -v /usr/bin/time >/dev/null || { echo "benchmark-batch: needs GNU time (package time)" >&2; exit 1; }
(( $(nproc) >= 8 )) || echo "benchmark-batch: fewer than 8 cores; the speed-ups at 8 jobs share cores" >&2

# The floor is built in the same tree, with the same compiler and Release flags.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTESVALI_BENCH=ON \
    -DTESVALI_BENCH_BATCH_ONLY=ON >/dev/null
cmake --build "$build" -j8 --target tesvali-calc tesvali_bench_batch_floor >/dev/null
calc="$build/calc/tesvali-calc"
floor="$build/bench/tesvali_bench_batch_floor"
generate() { awk -v ROWS="$1" -f "$root/scripts/lib/generate_stress_cases.awk"; }

generate "$rows" >"$work/cases.csv"
timed() { # name, command...: appends the elapsed seconds to $work/name.times
    local name=$1
    shift
    /usr/bin/time -f '%e' -a -o "$work/$name.times" "$@"
}
for ((round = 0; round < rounds; round++)); do
    timed calc taskset -c 0 "$calc" batch stress "$work/cases.csv" >"$work/calc.csv"
    timed floor taskset -c 0 "$floor" "$work/cases.csv" >"$work/floor.csv"
    timed pandas taskset -c 0 "$python" "$root/scripts/lib/batch_pandas.py" "$work/cases.csv" "$work/pandas.csv"
    for jobs in 2 4 8; do
        timed "jobs$jobs" taskset -c "0-$((jobs - 1))" "$calc" batch stress --jobs "$jobs" "$work/cases.csv" \
            >"$work/jobs$jobs.csv"
        cmp -s "$work/jobs$jobs.csv" "$work/calc.csv" ||
            { echo "benchmark-batch: --jobs $jobs changed the output" >&2; exit 1; }
    done
done
median() { sort -n "$work/$1.times" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

if grep -q ',error,\|,message,\|,question,' "$work/calc.csv"; then
    echo "benchmark-batch: the generated cases did not all give a result" >&2
    exit 1
fi
# The same texts: the value column of the pandas script, whose text form differs only in large or
# small exponents, which the generated cases do not reach; the whole output of the floor.
same_pandas=$(paste -d '|' <(cut -d, -f12 "$work/calc.csv") <(cut -d, -f12 "$work/pandas.csv") |
    awk -F'|' '$1 == $2' | wc -l)
same_floor=no
cmp -s "$work/calc.csv" "$work/floor.csv" && same_floor=yes

peak() { # rows -> peak resident kB of tesvali-calc reading them from a pipe
    generate "$1" | /usr/bin/time -f '%M' -o "$work/peak" "$calc" batch stress - >/dev/null
    cat "$work/peak"
}
peak1=$(peak 1000000)
peak10=$(peak 10000000)

awk -v n="$rows" -v rounds="$rounds" -v c="$(median calc)" -v f="$(median floor)" -v p="$(median pandas)" \
    -v j2="$(median jobs2)" -v j4="$(median jobs4)" -v j8="$(median jobs8)" \
    -v sp="$same_pandas" -v sf="$same_floor" -v m1="$peak1" -v m10="$peak10" 'BEGIN {
    printf "rows                      %d (medians of %d rounds)\n", n, rounds
    printf "tesvali-calc batch        %.2f s  %.0f rows/s\n", c, n / c
    printf "floor program             %.2f s  %.0f rows/s\n", f, n / f
    printf "pandas/numpy script       %.2f s  %.0f rows/s\n", p, n / p
    printf "ratio to the floor        %.2f (goal >= 0.5)\n", f / c
    printf "ratio to pandas           %.2f (goal >= 3)\n", p / c
    printf "--jobs 2 on 2 cores       %.2f s  speed-up %.2f (goal >= 1.5)\n", j2, c / j2
    printf "--jobs 4 on 4 cores       %.2f s  speed-up %.2f (goal >= 3)\n", j4, c / j4
    printf "--jobs 8 on 8 cores       %.2f s  speed-up %.2f (goal >= 6)\n", j8, c / j8
    printf "same value text as pandas %d of %d lines\n", sp, n + 1
    printf "same output as the floor  %s\n", sf
    printf "peak memory, 1M rows      %d KiB\n", m1
    printf "peak memory, 10M rows     %d KiB (%+.1f %%, goal within 10 %%)\n", m10, (m10 - m1) * 100 / m1
}'
