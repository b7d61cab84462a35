#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tesvali-calc batch against two baselines built and measured in the same run, on one core:
#   - a pandas/numpy script that reads the same CSV, evaluates the same formulas vectorised in
#     single precision and writes the same columns (goal: tesvali-calc at least 3 times faster);
#   - the floor (bench/batch_floor.cpp): a minimal program that only reads the CSV, parses every
#     field with std::from_chars, evaluates each row's formula and writes the same columns with
#     the same number text (goal: tesvali-calc at least 0.5 of its rows per second).
# Then the speed-up of --jobs 2, 4 and 8 on as many cores over --jobs 1 on one (goal: at least
# 0.75 x N), with the output byte for byte that of --jobs 1, on JOBS_ROWS rows: at 1,000,000 the
# run at 8 jobs lasts about 0.1 s, of which the process and its threads take some 8 ms whatever
# the rows. Beside them what the machine gives as many programs at once at 4 and 8 cores (its
# cores are shared with other work and slow each other down).
# Then the peak memory of tesvali-calc for 1,000,000 and 10,000,000 rows streamed through a pipe,
# at 1 and at 8 jobs (goal: within 10 % of each other). Each time is the median of ROUNDS
# interleaved rounds, each ratio the median of the rounds' own ratios (a round's runs follow each
# other closely, so a change of the machine's load between rounds cancels). Each round runs on the
# 8 cores that were idlest just before it, the one-core runs on the idlest of them. Not part of
# the test suite.
#   ROWS       rows of the timed runs on one core (default 1000000)
#   JOBS_ROWS  rows of the runs for the speed-ups (default 4000000)
#   ROUNDS     rounds (default 5)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-release"
rows="${ROWS:-1000000}"
jobsRows="${JOBS_ROWS:-4000000}"
rounds="${ROUNDS:-5}"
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
generate "$jobsRows" >"$work/jobs-cases.csv"
timed() { # name, command...: appends the elapsed seconds to $work/name.times (to the microsecond:
    # GNU time gives hundredths, too coarse for a run of a tenth of a second)
    local name=$1 start=$EPOCHREALTIME
    shift
    "$@"
    echo "$start $EPOCHREALTIME" | awk '{ printf "%.6f\n", $2 - $1 }' >>"$work/$name.times"
}
last() { tail -n 1 "$work/$1.times"; }
ratio() { # name, numerator, denominator: appends this round's ratio
    awk -v a="$(last "$2")" -v b="$(last "$3")" 'BEGIN { printf "%.6f\n", a / b }' >>"$work/$1.times"
}
# The 8 cores that were idlest over half a second, idlest first: other engineers' runs pinned to
# a core (often core 0) would otherwise share the one-core runs' core for a whole round.
idlest() {
    local before after
    before=$(grep '^cpu[0-9]' /proc/stat)
    sleep 0.5
    after=$(grep '^cpu[0-9]' /proc/stat)
    paste <(echo "$before") <(echo "$after") | awk -v ncpu=11 '{ # idle and iowait of each half
        print ($(ncpu + 5) + $(ncpu + 6)) - ($5 + $6), substr($1, 4) }' | sort -k1,1nr | head -n 8 |
        awk '{ print $2 }'
}
# What the machine gives n programs at once: n runs of --jobs 1, each on an n-th of the rows and on
# a core of its own, until the last of them ends, over one run of all the rows. --jobs n can pass
# it a little, since it hands each chunk to whichever thread is free while a run's share is fixed.
for copies in 4 8; do
    generate $((jobsRows / copies)) >"$work/jobs-cases-$copies.csv"
done
copies_at_once() { # copies
    for ((k = 0; k < $1; k++)); do
        taskset -c "${cores[k]}" "$calc" batch stress "$work/jobs-cases-$1.csv" >/dev/null &
    done
    wait
}
for ((round = 0; round < rounds; round++)); do
    mapfile -t cores < <(idlest)
    first=${cores[0]}
    timed calc taskset -c "$first" "$calc" batch stress "$work/cases.csv" >"$work/calc.csv"
    timed floor taskset -c "$first" "$floor" "$work/cases.csv" >"$work/floor.csv"
    timed pandas taskset -c "$first" "$python" "$root/scripts/lib/batch_pandas.py" "$work/cases.csv" \
        "$work/pandas.csv"
    ratio to-floor floor calc
    ratio to-pandas pandas calc
    # To /dev/null: 360 MB of rows in a file a run would also measure the system's writing back
    # of the runs before it. The output is compared with that of --jobs 1 once, below.
    timed jobs1 taskset -c "$first" "$calc" batch stress "$work/jobs-cases.csv" >/dev/null
    for jobs in 2 4 8; do
        list=$(IFS=,; echo "${cores[*]:0:jobs}")
        timed "jobs$jobs" taskset -c "$list" "$calc" batch stress --jobs "$jobs" "$work/jobs-cases.csv" \
            >/dev/null
        ratio "speed-up$jobs" jobs1 "jobs$jobs"
    done
    for copies in 4 8; do
        timed "copies$copies" copies_at_once "$copies"
        ratio "ceiling$copies" jobs1 "copies$copies"
        ratio "share$copies" "copies$copies" "jobs$copies"
    done
done
"$calc" batch stress "$work/jobs-cases.csv" >"$work/jobs1.csv"
for jobs in 2 4 8; do
    "$calc" batch stress --jobs "$jobs" "$work/jobs-cases.csv" | cmp -s - "$work/jobs1.csv" ||
        { echo "benchmark-batch: --jobs $jobs changed the output" >&2; exit 1; }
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

peak() { # rows, jobs -> peak resident kB of tesvali-calc reading them from a pipe
    generate "$1" | /usr/bin/time -f '%M' -o "$work/peak" "$calc" batch stress --jobs "$2" - >/dev/null
    cat "$work/peak"
}
peak1=$(peak 1000000 1)
peak10=$(peak 10000000 1)
# The same at 8 jobs, whose chunks in flight take more memory, but as much for any number of rows.
peak1j8=$(peak 1000000 8)
peak10j8=$(peak 10000000 8)

awk -v n="$rows" -v rounds="$rounds" -v c="$(median calc)" -v f="$(median floor)" -v p="$(median pandas)" \
    -v rf="$(median to-floor)" -v rp="$(median to-pandas)" -v jn="$jobsRows" -v j1="$(median jobs1)" \
    -v j2="$(median jobs2)" -v j4="$(median jobs4)" -v j8="$(median jobs8)" -v s2="$(median speed-up2)" \
    -v s4="$(median speed-up4)" -v s8="$(median speed-up8)" -v ceiling4="$(median ceiling4)" -v ceiling8="$(median ceiling8)" \
    -v share4="$(median share4)" -v share8="$(median share8)" \
    -v sp="$same_pandas" -v sf="$same_floor" -v m1="$peak1" -v m10="$peak10" -v m1j8="$peak1j8" \
    -v m10j8="$peak10j8" 'BEGIN {
    printf "rows                      %d (medians of %d rounds)\n", n, rounds
    printf "tesvali-calc batch        %.3f s  %.0f rows/s\n", c, n / c
    printf "floor program             %.3f s  %.0f rows/s\n", f, n / f
    printf "pandas/numpy script       %.2f s  %.0f rows/s\n", p, n / p
    printf "ratio to the floor        %.2f (goal >= 0.5)\n", rf
    printf "ratio to pandas           %.2f (goal >= 3)\n", rp
    printf "rows for the speed-ups    %d; --jobs 1 on 1 core %.3f s\n", jn, j1
    printf "--jobs 2 on 2 cores       %.3f s  speed-up %.2f (goal >= 1.5)\n", j2, s2
    printf "--jobs 4 on 4 cores       %.3f s  speed-up %.2f (goal >= 3)\n", j4, s4
    printf "--jobs 8 on 8 cores       %.3f s  speed-up %.2f (goal >= 6)\n", j8, s8
    printf "4 programs on 4 cores     %.2f (4 runs of --jobs 1 at once on a quarter of the rows each; --jobs 4 at %.2f of it)\n", \
        ceiling4, share4
    printf "8 programs on 8 cores     %.2f (8 runs of --jobs 1 at once on an eighth of the rows each; --jobs 8 at %.2f of it)\n", \
        ceiling8, share8
    printf "same value text as pandas %d of %d lines\n", sp, n + 1
    printf "same output as the floor  %s\n", sf
    printf "peak memory, 1M rows      %d KiB\n", m1
    printf "peak memory, 10M rows     %d KiB (%+.1f %%, goal within 10 %%)\n", m10, (m10 - m1) * 100 / m1
    printf "the same at --jobs 8      %d KiB, 10M rows %d KiB (%+.1f %%, goal within 10 %%)\n", m1j8, m10j8, \
        (m10j8 - m1j8) * 100 / m1j8
}'
