#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Any sanitizer report, and any leak that is not in tests/lsan.supp, fails the run.
#   bash scripts/test-sanitizers.sh        (build dir: build-asan; JOBS=n to limit parallelism)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${TESVALI_ASAN_BUILD_DIR:-$root/build-asan}
jobs=${JOBS:-$(nproc)}

# Optimised with debug info: fast enough for the suite, and reports still carry file:line.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESVALI_SANITIZE=ON \
  -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$jobs"

# halt_on_error + exitcode make the first report fail its test; detect_leaks runs LeakSanitizer
# at exit. UBSan already aborts (-fno-sanitize-recover) but keep the options explicit.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=23:detect_leaks=1:\
detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:\
detect_invalid_pointer_pairs=0:print_summary=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=24:report_error_type=1"

# A test process that ends in a sanitizer report exits non-zero, which ctest counts as a failure.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 900 --no-tests=error
