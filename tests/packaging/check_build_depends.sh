#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_build_depends.sh SETUP CONTROL: every package scripts/setup.sh installs to build or test
# the program is a build dependency in debian/control, so that the Debian build (whose tests run
# unless nocheck) needs nothing the developer's machine happens to have. The few that are not are
# named here with the reason.
set -u
setup=$1
control=$2
# build-essential (g++, make) and debhelper are implied; the runtime libraries come with their
# -dev packages; util-linux is essential; the format check and the fuzz targets are no part of the
# package build.
not_needed=" g++ make debhelper dpkg-dev libqt6svg6 util-linux clang-format clang-14 libclang-rt-14-dev "
installed=$(sed -n '/^packages=(/,/^)/p' "$setup" | sed '1d; $d; s/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
declared=$(sed -n '/^Build-Depends:/,/^[A-Z][A-Za-z-]*:/p' "$control" | sed '$d; s/^Build-Depends://' |
           tr ',' '\n' | sed 's/[(<\[].*//; s/ //g' | sed '/^$/d' | sort -u)
[ -n "$installed" ] && [ -n "$declared" ] || { echo "no package list read from $setup or $control"; exit 1; }
status=0
for p in $installed; do
  case $not_needed in *" $p "*) continue ;; esac
  echo "$declared" | grep -qx "$p" || { echo "$p: installed by setup.sh, not in Build-Depends of debian/control"; status=1; }
done
exit $status
