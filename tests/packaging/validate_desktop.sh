#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# desktop-file-validate DESKTOP-FILE, failing on its warnings too (it exits 0 on them).
out=$("$1" "$2" 2>&1)
rc=$?
[ -n "$out" ] && echo "$out"
[ $rc -eq 0 ] && ! echo "$out" | grep -q "warning:"
