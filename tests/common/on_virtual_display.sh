#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# on_virtual_display.sh PROGRAM [ARGS...]: runs a test program on the xcb platform of a private
# Xvfb, for what only a real window system does (window icons, native windows), and ends the
# server after it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/virtual_display.sh"
work=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$work"' EXIT
# -noreset: a client's disconnect must not reset the server under the test.
start_virtual_display "$work" -noreset -screen 0 1024x768x24 || exit 1
mkdir -m 700 "$work/runtime"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$@"
