#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_links.sh only PROGRAM [LIBRARY...]: PROGRAM links only the C++ runtime, the C library and
#   the LIBRARY names given (a sanitizer build's runtime). tesvali-calc is packaged on its own so
#   that it installs without Qt, and one stray link to a window library would pull all of Qt in.
# check_links.sh none PROGRAM LIBRARY...: PROGRAM links none of the LIBRARY names. What a start
#   does not need is loaded where it is used (printing's module, libcups on the first print): one
#   stray link maps the library and its own at every start.
set -u
mode=$1
program=$2
shift 2
case "$mode" in only|none) ;; *) echo "check_links.sh: the mode is 'only' or 'none', not '$mode'"; exit 2 ;; esac
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "$program: readelf shows no linked library"; exit 1; }
status=0
for lib in $needed; do
  case "$mode" in
    only)
      case " libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6 $* " in
        *" $lib "*) ;;
        *) echo "$program links $lib, more than the C++ runtime"; status=1 ;;
      esac ;;
    none)
      case " $* " in
        *" $lib "*) echo "$program links $lib, which it is to load only when used"; status=1 ;;
      esac ;;
  esac
done
exit $status
