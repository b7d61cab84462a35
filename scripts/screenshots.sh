#!/usr/bin/env bash
# Regenerates the pictures of every window in docs/screenshots/ on a private virtual X server.
#   bash scripts/screenshots.sh        (build dir: build-screenshots; TESVALI_SCREENSHOT_BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${TESVALI_SCREENSHOT_BUILD_DIR:-$root/build-screenshots}
out=$root/docs/screenshots

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target window_pictures

work=$(mktemp -d)
xvfb_pid=
# Ends what this script started, by process id.
cleanup() {
  set +e
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

# 96 dpi, as the windows' twips are laid out for: 15 twips to the pixel.
Xvfb -displayfd 3 -nolisten tcp -dpi 96 -screen 0 1280x1024x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
mkdir -m 0700 "$work/runtime"

rm -f "$out"/*.png
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 \
  "$build/tests/tools/window_pictures" "$out"
# Smaller files for the repository: a palette of 256 colours for a picture of controls and text
# (a few hundred anti-aliasing shades, no visible change), else only a stronger compression.
if command -v convert >/dev/null; then
  for picture in "$out"/*.png; do
    if [ "$(convert "$picture" -format %k info:)" -le 1024 ]; then
      convert "$picture" -define png:compression-level=9 "PNG8:$picture"
    else
      convert "$picture" -define png:compression-level=9 "$picture"
    fi
  done
fi
echo "screenshots: pictures in $out"
