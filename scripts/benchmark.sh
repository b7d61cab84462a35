#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and response benchmark, against a minimal Qt Widgets program as the baseline.
#   bash scripts/benchmark.sh            (RUNS=n for more or fewer rounds, default 21;
#                                         TESVALI_PROGRAM=path measures another build of tesvali;
#                                         JOBS=n limits the parallel build jobs)
# On a private Xvfb it runs the baseline and Tesvali in interleaved rounds (ABBA order) and
# reports medians of:
#   (a) exec until the first window is mapped
#   (b) Enter on the launcher's default button "応力値を求める" until the stress window is mapped
#   (c) Enter on "Ans" until the result frame shows the result (first changed pixels)
#   (d) peak resident memory after both calculators were opened and one result computed
# and each figure's ratio to the baseline. Exits 1 when a target is missed, 0 when all are met.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${TESVALI_BENCH_BUILD_DIR:-$root/build-bench}
runs=${RUNS:-21}

need=(xvfb libxtst-dev libxdamage-dev libx11-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep "install ok installed" >/dev/null || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]}"
  apt-get -o DPkg::Lock::Timeout=600 update -qq && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESVALI_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target tesvali tesvali_bench_probe tesvali_bench_baseline \
  tesvali_bench_stress_layout tesvali_bench_profile tesvali_bench_case_files >/dev/null
probe=$build/bench/tesvali_bench_probe
baseline=$build/bench/tesvali_bench_baseline
subject=${TESVALI_PROGRAM:-$build/tesvali}

. scripts/lib/virtual_display.sh
work=$(mktemp -d)
cleanup() {
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display "$work" -screen 0 1280x1024x24 || exit 2
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Both programs see the same environment: no session bus, no desktop settings.
unset DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR QT_FONT_DPI QT_STYLE_OVERRIDE

# Where to click in the stress window, from the window class itself.
if subject_args=$("$build/bench/tesvali_bench_stress_layout" 2>"$work/layout.err"); then
  read -r -a subject_opts <<<"$subject_args"
else
  echo "note: $(cat "$work/layout.err" | grep -v XDG_RUNTIME | tail -1); (c) not measured for Tesvali"
  subject_opts=()
fi
baseline_opts=(--setup "click:50,31;type:1000000" --result "20,60,260,22")

run_one() { # name -> appends one line of figures to $work/<name>
  local name=$1 out
  if [ "$name" = baseline ]; then
    out=$("$probe" "${baseline_opts[@]}" -- "$baseline" 2>>"$work/$name.err") || true
  else
    out=$("$probe" "${subject_opts[@]}" -- "$subject" 2>>"$work/$name.err") || true
  fi
  if [ -z "$out" ]; then
    echo "error: a $name session failed: $(grep -v XDG_RUNTIME "$work/$name.err" | tail -1)" >&2
    return 1
  fi
  echo "$out" >>"$work/$name"
}

# One discarded round warms the file cache and fontconfig's caches.
run_one baseline; run_one tesvali; : >"$work/baseline"; : >"$work/tesvali"
for k in $(seq "$runs"); do
  if [ $((k % 2)) -eq 1 ]; then run_one baseline; run_one tesvali; else run_one tesvali; run_one baseline; fi
done
cp "$work/baseline" "$build/benchmark-baseline.txt"
cp "$work/tesvali" "$build/benchmark-tesvali.txt"

values() { # file key -> the key's value of every round, one a line
  tr ' ' '\n' <"$1" | sed -n "s/^$2=//p"
}
median() { # reads numbers, prints their median, "nan" if there are none or one is missing
  sort -g | awk '
    { v[NR] = $1; if ($1 == "nan" || $1 == "-1") bad = 1 }
    END { if (NR == 0 || bad) { print "nan"; exit }
          if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# The ratio is the median of each round's own ratio: both programs of a round ran side by side,
# so a slower spell of the machine cancels out instead of moving one median.
round_ratio() { # key
  paste -d' ' <(values "$work/tesvali" "$1") <(values "$work/baseline" "$1") |
    awk '{ if ($1 == "nan" || $2 == "nan" || $2 <= 0) print "nan"; else printf "%.4f\n", $1 / $2 }' | median
}

status=0
report() { # label key unit target-kind target-value
  local label=$1 key=$2 kind=$3 limit=$4 b t r
  b=$(values "$work/baseline" "$key" | median); t=$(values "$work/tesvali" "$key" | median)
  r=$(round_ratio "$key")
  awk -v label="$label" -v b="$b" -v t="$t" -v r="$r" -v kind="$kind" -v limit="$limit" '
    BEGIN {
      if (b == "nan" || t == "nan" || r == "nan") { printf "%-44s %10s %10s %8s  %-16s %s\n", label, b, t, "-", "", "not measured"; exit 3 }
      if (kind == "kib") { bs = sprintf("%.1f MiB", b / 1024); ts = sprintf("%.1f MiB", t / 1024) }
      else { bs = sprintf("%.1f ms", b); ts = sprintf("%.1f ms", t) }
      ratio = sprintf("%.2fx", r)
      if (kind == "ratio") { ok = r <= limit; goal = "<= " limit "x base" }
      else if (kind == "ms") { ok = t < limit; goal = "< " limit " ms" }
      else if (kind == "kib") { ok = (t - b) / 1024 <= limit; goal = "<= base+" limit " MiB"; ratio = ratio sprintf(" (+%.1f)", (t - b) / 1024) }
      else { ok = 1; goal = "" }
      printf "%-44s %10s %10s %14s  %-16s %s\n", label, bs, ts, ratio, goal, goal == "" ? "" : ok ? "met" : "MISSED"
      exit ok ? 0 : 1
    }' || {
    rc=$?
    if [ $rc -eq 1 ]; then status=1; elif [ $rc -eq 3 ] && [ $status -eq 0 ]; then status=2; fi
  }
  return 0
}

echo
echo "Tesvali benchmark: $runs interleaved rounds on Xvfb ($(nproc) cores); medians, and the median"
echo "of the rounds' own ratios"
printf "%-44s %10s %10s %14s  %-16s %s\n" "figure" "baseline" "tesvali" "ratio" "target" ""
report "(a) exec -> launcher window mapped" map_ms ratio 1.10
report "    CPU time the program had used by then" map_cpu_ms info 0
report "(b) cmd1 \"stress\" -> stress window mapped" open_ms ms 16
report "(c) Enter on Ans -> result painted" result_ms ms 16
report "(d) peak RSS, both calculators, one result" peak_kib kib 10
report "    cmd2 \"thickness\" -> thickness window mapped" open2_ms info 0
# The window 応力分布, timed inside one process per round (bench/profile_open.cpp), beside the
# stress window's own open time measured the same way.
if [ -z "${TESVALI_PROGRAM:-}" ]; then
  : >"$work/profile"
  for k in $(seq "$runs"); do
    "$build/bench/tesvali_bench_profile" >>"$work/profile" 2>>"$work/profile.err" || echo "nan" >>"$work/profile"
  done
  cp "$work/profile" "$build/benchmark-profile.txt"
  for fig in "stress_open_ms|    stress window shown (in process)|info" \
    "profile_open_ms|    men61 \"応力分布\" -> profile window painted|16" \
    "profile_n_ms|    N 11 -> 1001 -> table repainted|16"; do
    IFS='|' read -r key label limit <<<"$fig"
    t=$(values "$work/profile" "$key" | median)
    awk -v label="$label" -v t="$t" -v limit="$limit" 'BEGIN {
      if (t == "nan") { printf "%-44s %10s %10s %14s  %-16s %s\n", label, "", "-", "", "", "not measured"; exit 3 }
      if (limit == "info") { printf "%-44s %10s %7.1f ms %14s\n", label, "", t, ""; exit 0 }
      printf "%-44s %10s %7.1f ms %14s  %-16s %s\n", label, "", t, "", "< " limit " ms", t < limit ? "met" : "MISSED"
      exit t < limit ? 0 : 1 }' || { rc=$?; if [ $rc -eq 1 ]; then status=1; elif [ $status -eq 0 ]; then status=2; fi; }
  done
fi
# The documents of one calculation, timed inside one process per round (bench/case_files.cpp).
if [ -z "${TESVALI_PROGRAM:-}" ]; then
  : >"$work/documents"
  for k in $(seq "$runs"); do
    "$build/bench/tesvali_bench_case_files" >>"$work/documents" 2>>"$work/documents.err" || echo "nan" >>"$work/documents"
  done
  cp "$work/documents" "$build/benchmark-documents.txt"
  for fig in "sheet_save_ms|    men62 \"計算書を保存\" -> PDF/A sheet written|150" \
    "case_open_ms|    men63 \"計算条件を開く\" -> case restored, run|150"; do
    IFS='|' read -r key label limit <<<"$fig"
    t=$(values "$work/documents" "$key" | median)
    awk -v label="$label" -v t="$t" -v limit="$limit" 'BEGIN {
      if (t == "nan") { printf "%-44s %10s %10s %14s  %-16s %s\n", label, "", "-", "", "", "not measured"; exit 3 }
      printf "%-44s %10s %7.1f ms %14s  %-16s %s\n", label, "", t, "", "< " limit " ms", t < limit ? "met" : "MISSED"
      exit t < limit ? 0 : 1 }' || { rc=$?; if [ $rc -eq 1 ]; then status=1; elif [ $status -eq 0 ]; then status=2; fi; }
  done
fi
echo "cmd1 is the launcher's \"応力値を求める\", cmd2 its \"板の厚さを求める\" (pressed with Enter / Tab, Enter)."
echo "raw figures: $build/benchmark-baseline.txt, $build/benchmark-tesvali.txt"
exit $status
