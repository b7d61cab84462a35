#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds Tesvali in Release and starts it. Without a display it starts it on a virtual X
# server instead, saves a screenshot of the launcher as a PNG, prints where, and ends it.
#   bash scripts/run.sh          (build dir: build-release; JOBS=n to limit parallelism)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${TESVALI_RUN_BUILD_DIR:-$root/build-release}

bash scripts/setup.sh
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/tesvali"
fi

# No display: a private X server on a free display number, and the program on it.
. scripts/lib/virtual_display.sh
work=$(mktemp -d)
app_pid=
# Ends what this script started, by process id; a killed process's status must not stop it here.
cleanup() {
  set +e
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; fi
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display "$work" -screen 0 1024x768x24
mkdir -m 0700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$build/tesvali" >"$work/app.log" 2>&1 &
app_pid=$!

# Wait until the launcher is on the screen, then give it a moment to paint.
window=
for _ in $(seq 300); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/" Tesvali v[0-9.]*"/ {print $1; exit}')
  if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q "IsViewable"; then break; fi
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "run: tesvali ended before its window appeared" >&2; exit 1; }
  window=
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/app.log" >&2; echo "run: the launcher window did not appear" >&2; exit 1; }
sleep 1

shot="$build/tesvali-launcher.png"
import -display "$DISPLAY" -window "$window" "png:$shot"
echo "Tesvali ran on a virtual display ($DISPLAY); screenshot of the launcher: $shot"
