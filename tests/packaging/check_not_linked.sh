#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_not_linked.sh PROGRAM LIBRARY...: PROGRAM links none of the LIBRARY names. What a start
# does not need is loaded where it is used (printing's module, libcups on the first print): one
# stray link maps the library and its own at every start.
set -u
program=$1
shift
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "$program: readelf shows no linked library"; exit 1; }
status=0
for lib in $needed; do
  case " $* " in
    *" $lib "*) echo "$program links $lib, which it is to load only when used"; status=1 ;;
  esac
done
exit $status
