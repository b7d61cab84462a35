#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the pictures of every window in docs/screenshots/ on a private virtual X server.
#   bash scripts/screenshots.sh        (build dir: build-screenshots; TESVALI_SCREENSHOT_BUILD_DIR; JOBS=n to limit parallelism)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${TESVALI_SCREENSHOT_BUILD_DIR:-$root/build-screenshots}
out=$root/docs/screenshots

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target window_pictures

. scripts/lib/virtual_display.sh
work=$(mktemp -d)
# Ends what this script started, by process id.
cleanup() {
  set +e
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

# 96 dpi, as the windows' twips are laid out for: 15 twips to the pixel.
start_virtual_display "$work" -dpi 96 -screen 0 1280x1024x24
mkdir -m 0700 "$work/runtime"

rm -f "$out"/*.png
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 \
  "$build/tests/tools/window_pictures" "$out"
# A saved calculation sheet, as its first page looks.
for sheet in "$out"/*.pdf; do
  [ -e "$sheet" ] || continue
  pdftoppm -png -r 100 -singlefile "$sheet" "${sheet%.pdf}"
  rm -f "$sheet"
done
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
