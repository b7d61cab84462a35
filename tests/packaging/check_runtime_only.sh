#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_runtime_only.sh PROGRAM [LIBRARY...]: PROGRAM links only the C++ runtime and the C library
# (and the LIBRARY names given, a sanitizer build's runtime): tesvali-calc is packaged on its own so
# that it installs without Qt, and one stray link to a window library would pull all of Qt in.
set -u
program=$1
shift
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "$program: readelf shows no linked library"; exit 1; }
status=0
for lib in $needed; do
  case " libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6 $* " in
    *" $lib "*) ;;
    *) echo "$program links $lib, more than the C++ runtime"; status=1 ;;
  esac
done
exit $status
