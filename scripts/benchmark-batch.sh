#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tesvali-calc batch against a pandas/numpy script that reads the same CSV, evaluates the same
# formulas vectorised in single precision and writes the same columns; both on one core.
# Reports rows per second of both and their ratio (goal: tesvali-calc at least 3 times faster),
# and the peak memory of tesvali-calc for 1,000,000 and 10,000,000 rows streamed through a pipe
# (goal: within 10 % of each other). Not part of the test suite.
#   ROWS  rows of the timed run (default 1000000)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-release"
rows="${ROWS:-1000000}"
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

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j8 --target tesvali-calc >/dev/null
calc="$build/calc/tesvali-calc"
generate() { awk -v ROWS="$1" -f "$root/scripts/lib/generate_stress_cases.awk"; }
one_core=(taskset -c 0)

generate "$rows" >"$work/cases.csv"
/usr/bin/time -f '%e' -o "$work/calc.time" "${one_core[@]}" "$calc" batch stress "$work/cases.csv" >"$work/calc.csv"
/usr/bin/time -f '%e' -o "$work/pandas.time" "${one_core[@]}" \
    "$python" "$root/scripts/lib/batch_pandas.py" "$work/cases.csv" "$work/pandas.csv"
calc_s=$(cat "$work/calc.time")
pandas_s=$(cat "$work/pandas.time")
if grep -q ',error,\|,message,\|,question,' "$work/calc.csv"; then
    echo "benchmark-batch: the generated cases did not all give a result" >&2
    exit 1
fi
# The same texts from both (the value column); the baseline's text form differs only in large
# or small exponents, which the generated cases do not reach.
same=$(paste -d '|' <(cut -d, -f12 "$work/calc.csv") <(cut -d, -f12 "$work/pandas.csv") | awk -F'|' '$1 == $2' | wc -l)

peak() { # rows -> peak resident kB of tesvali-calc reading them from a pipe
    generate "$1" | /usr/bin/time -f '%M' -o "$work/peak" "$calc" batch stress - >/dev/null
    cat "$work/peak"
}
peak1=$(peak 1000000)
peak10=$(peak 10000000)

awk -v n="$rows" -v c="$calc_s" -v p="$pandas_s" -v same="$same" -v m1="$peak1" -v m10="$peak10" 'BEGIN {
    printf "rows                      %d\n", n
    printf "tesvali-calc batch        %.2f s  %.0f rows/s\n", c, n / c
    printf "pandas/numpy script       %.2f s  %.0f rows/s\n", p, n / p
    printf "ratio                     %.2f (goal >= 3)\n", p / c
    printf "same value text           %d of %d lines\n", same, n + 1
    printf "peak memory, 1M rows      %d KiB\n", m1
    printf "peak memory, 10M rows     %d KiB (%+.1f %%, goal within 10 %%)\n", m10, (m10 - m1) * 100 / m1
}'
