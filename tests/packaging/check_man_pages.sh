#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_man_pages.sh DIR: formats every man page in DIR as man does (the way lintian checks them)
# and fails on any warning, or when there is no page at all.
set -u
dir=$1
status=0
found=
for page in "$dir"/*.[1-9]; do
  [ -e "$page" ] || continue
  found=1
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    status=1
  fi
  # The page names its program and the version the build filled in.
  if grep '@[A-Z_]*@' "$page" >/dev/null; then
    echo "$page: a placeholder was not filled in"
    status=1
  fi
done
[ -n "$found" ] || { echo "no man pages in $dir"; exit 1; }
exit $status
