#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages as Debian builds them (dpkg-buildpackage with debhelper, from a copy
# of the tree so that nothing is written beside it), checks them with lintian --pedantic -I
# (any tag fails, but those debian/*lintian-overrides explain with a reason), checks their
# dependencies (tesvali-calc needs the C++ runtime only; every library an ELF file links is
# declared), installs them with apt as a user would, checks where their files went and that man
# finds their pages, runs tesvali-calc, starts the installed program on a private Xvfb until its
# window shows, and removes both packages.
# Needs root: it really installs on this machine, and it removes the tesvali packages again at
# the end whatever happens, so run it where no other tesvali package is wanted.
#   bash scripts/check-deb.sh     (JOBS=n to limit parallelism; DEB_CHECK=1 runs the test suite
#                                  inside the package build too, as a buildd would)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

[ "$(id -u)" -eq 0 ] || { echo "check-deb.sh installs a package: run it as root" >&2; exit 2; }
apt_install() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$@" >/dev/null
}
missing=()
for p in xvfb x11-utils lintian debhelper dpkg-dev desktop-file-utils appstream man-db shared-mime-info xdg-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep "install ok installed" >/dev/null || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt_install "${missing[@]}"
fi

profiles=()
[ "${DEB_CHECK:-0}" = 1 ] || profiles=(-Pnocheck)
# The build dependencies debian/control names (without versions: the archive's are recent enough).
unmet=$(dpkg-checkbuilddeps "${profiles[@]}" 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
        sed 's/([^)]*)//g; s/|[^ ]*//g') || true
if [ -n "$unmet" ]; then
  echo "== installing the build dependencies: $unmet"
  # shellcheck disable=SC2086
  apt_install $unmet
fi

work=$(mktemp -d)
app_pid=
installed_by_us=
. scripts/lib/virtual_display.sh
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  stop_virtual_display
  if [ -n "$installed_by_us" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq tesvali tesvali-calc >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== dpkg-buildpackage"
version=$(dpkg-parsechangelog -S Version)
src="$work/tesvali-$version"
mkdir "$src"
# The tree as it is, without build directories, the git data or a previous package build's output.
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./debian/build --exclude=./debian/tmp \
    --exclude=./debian/.debhelper --exclude=./debian/tesvali --exclude=./debian/tesvali-calc -cf - . |
  tar -C "$src" -xf -
# The source package too, so that lintian checks debian/ itself.
(cd "$work" && dpkg-source -b "$(basename "$src")" >"$work/source.log" 2>&1) ||
  { cat "$work/source.log"; echo "FAILED: dpkg-source -b" >&2; exit 1; }
jobs=${JOBS:-8}
if ! (cd "$src" &&
      DEB_BUILD_OPTIONS="parallel=$jobs${profiles:+ nocheck}" dpkg-buildpackage -us -uc -b "${profiles[@]}" \
        >"$work/build.log" 2>&1); then
  tail -n 60 "$work/build.log"
  echo "FAILED: dpkg-buildpackage" >&2
  exit 1
fi
grep -E '% tests passed' "$work/build.log" || true # the test suite's summary, with DEB_CHECK=1
grep -E '^dh_missing|warning:' "$work/build.log" | grep -v '^dpkg-buildpackage: warning: using a gain-root' || true
changes=$(ls "$work"/tesvali_*.changes)
debs=$(ls "$work"/*.deb)
for deb in $debs; do
  echo "-- $(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size
done
deb_of() { ls "$work/$1"_[0-9]*.deb; }
# The hardened flags reached the compiler (-D_FORTIFY_SOURCE from dpkg-buildflags' CPPFLAGS).
grep -q -- '-D_FORTIFY_SOURCE=2' "$src/debian/build/CMakeCache.txt" ||
  { echo "FAILED: the build did not take dpkg-buildflags' CPPFLAGS" >&2; exit 1; }

echo "== dependencies"
# tesvali-calc: the C++ runtime and the C library, nothing graphical, in its dependencies and in
# what its binary links.
calc_deps=$(dpkg-deb --field "$(deb_of tesvali-calc)" Depends | tr ',' '\n' | sed 's/(.*//; s/ //g' | sort -u)
for p in $calc_deps; do
  case $p in
    libc6 | libgcc-s1 | libstdc++6) ;;
    *) echo "FAILED: tesvali-calc depends on $p, more than the C++ runtime" >&2; exit 1 ;;
  esac
done
mkdir "$work/calc" && dpkg-deb -x "$(deb_of tesvali-calc)" "$work/calc"
if readelf -d "$work/calc/usr/bin/tesvali-calc" | grep -i 'NEEDED.*\(Qt\|cups\|X11\|GL\)'; then
  echo "FAILED: tesvali-calc links a graphical library" >&2; exit 1
fi
# Every library each ELF file of each package links belongs to a package it depends on.
for deb in $debs; do
  name=$(dpkg-deb --field "$deb" Package)
  case $name in *-dbgsym) continue ;; esac
  tree="$work/tree-$name"
  mkdir "$tree" && dpkg-deb -x "$deb" "$tree"
  declared=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/(.*//; s/ //g; s/:any$//')
  while IFS= read -r -d '' f; do
    [ "$(head -c4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    # System libraries only: a search path would be searched before the system's at every load.
    if readelf -d "$f" | grep -E '\((RUNPATH|RPATH)\)'; then
      echo "FAILED: ${f#"$tree"} carries a library search path" >&2; exit 1
    fi
    for lib in $(readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      # (awk reads to the end: a reader that stops early would end ldconfig by SIGPIPE)
      path=$(ldconfig -p | awk -v l="$lib" '!found && $1 == l && /x86-64|x86_64|64bit/ {print $NF; found = 1}')
      [ -n "$path" ] || path=$(ldconfig -p | awk -v l="$lib" '!found && $1 == l {print $NF; found = 1}')
      # dpkg knows a library by the path it installed, which a merged /usr may resolve elsewhere.
      owner=$( (dpkg -S "$path" || dpkg -S "$(readlink -f "$path")") 2>/dev/null | sed -n '1s/:.*//p') || owner=
      [ -n "$owner" ] || { echo "FAILED: ${f#"$tree"} links $lib, which no package provides" >&2; exit 1; }
      grep -qx "$owner" <<<"$declared" ||
        { echo "FAILED: $name does not depend on $owner (${f#"$tree"} links $lib, $path)" >&2; exit 1; }
    done
  done < <(find "$tree" -type f -print0)
done
# Every declared package is one Debian's archive offers (a clean system gets it from there).
for deb in $(deb_of tesvali) $(deb_of tesvali-calc); do
  for p in $(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/(.*//; s/ //g'); do
    [[ $(apt-cache policy "$p") == *"Candidate: "[0-9]* ]] ||
      { echo "FAILED: no installable candidate for $p" >&2; exit 1; }
  done
done
echo "OK: tesvali-calc needs only: $(echo "$calc_deps" | tr '\n' ' ')"

echo "== contents"
for deb in $debs; do
  echo "-- $(basename "$deb")"
  dpkg-deb --contents "$deb" | awk '{print $NF}'
done
# Every man page the build made is in a package (a new one needs its line in debian/*.manpages).
contents=$(for deb in $debs; do dpkg-deb --contents "$deb"; done)
for page in "$src"/debian/build/packaging/man/*.[1-9]; do
  p=$(basename "$page")
  grep -q "/usr/share/man/man${p##*.}/$p.gz\$" <<<"$contents" ||
    { echo "FAILED: no package carries the man page $p" >&2; exit 1; }
done

echo "== lintian --pedantic -I"
# Every override says why: each tag line follows a comment.
for f in debian/*lintian-overrides debian/source/lintian-overrides; do
  [ -e "$f" ] || continue
  awk -v f="$f" '/^#/ {reason = 1; next} /^[[:space:]]*$/ {next}
                 { if (!reason) { print "FAILED: " f ": the override \"" $0 "\" gives no reason"; bad = 1 } reason = 0 }
                 END { exit bad }' "$f" >&2
done
lint_rc=0
lint=$(lintian --pedantic -I --fail-on error,warning,info,pedantic "$work/tesvali_$version.dsc" "$changes" 2>&1) || lint_rc=$?
echo "$lint" | grep -v '^running with root privileges' || true
[ "$lint_rc" -eq 0 ] || { echo "FAILED: lintian reports tags" >&2; exit 1; }
echo "OK: lintian reports no tag beyond the explained overrides"

echo "== apt-get install"
installed_by_us=1
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$(deb_of tesvali)" "$(deb_of tesvali-calc)" \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; echo "FAILED: apt-get install" >&2; exit 1; }
dpkg -L tesvali tesvali-calc | sort >"$work/files"
for f in /usr/bin/tesvali /usr/bin/tesvali-calc /usr/share/applications/org.tesvali.Tesvali.desktop \
         /usr/share/icons/hicolor/scalable/apps/org.tesvali.Tesvali.svg \
         /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/org.tesvali.Tesvali.png \
         /usr/share/metainfo/org.tesvali.Tesvali.metainfo.xml /usr/share/mime/packages/org.tesvali.Tesvali.xml \
         /usr/share/man/man1/tesvali.1.gz /usr/share/man/man1/tesvali-calc.1.gz \
         /usr/share/doc/tesvali/copyright /usr/share/doc/tesvali/changelog.gz \
         /usr/share/doc/tesvali-calc/copyright /usr/share/doc/tesvali-calc/changelog.gz; do
  grep -qx "$f" "$work/files" || { echo "FAILED: the packages do not install $f" >&2; exit 1; }
done
ls /usr/lib/*/tesvali/tesvali_profile.so >/dev/null || { echo "FAILED: the profile module is not installed" >&2; exit 1; }
ls /usr/lib/*/tesvali/tesvali_print.so >/dev/null || { echo "FAILED: the print module is not installed" >&2; exit 1; }
for page in tesvali tesvali-calc; do
  [ "$(man -w $page)" = /usr/share/man/man1/$page.1.gz ] || { echo "FAILED: man does not find $page(1)" >&2; exit 1; }
done
desktop-file-validate /usr/share/applications/org.tesvali.Tesvali.desktop
# The case files' type, as the packages' triggers registered it: the desktop entry opens it.
mime_handler=$(XDG_CURRENT_DESKTOP=X-Generic xdg-mime query default application/x-tesvali-case)
echo "xdg-mime query default application/x-tesvali-case: $mime_handler"
[ "$mime_handler" = org.tesvali.Tesvali.desktop ] ||
  { echo "FAILED: the case files are not opened by the desktop entry" >&2; exit 1; }
appstreamcli validate --no-net /usr/share/metainfo/org.tesvali.Tesvali.metainfo.xml >/dev/null
(cd / && tesvali-calc verify >"$work/verify.log") || { cat "$work/verify.log"; echo "FAILED: tesvali-calc verify" >&2; exit 1; }
tail -n1 "$work/verify.log"
# Its Japanese words come from the catalogue its package installs (gettext's, found from /usr/bin).
env -u LANGUAGE -u LANG LC_ALL=C.UTF-8 tesvali-calc --help | grep -q '^使い方:' ||
  { echo "FAILED: the installed tesvali-calc does not find its Japanese words" >&2; exit 1; }
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/org.tesvali.Tesvali.desktop | sed -n 1p)
echo "desktop entry runs: $exec_line"

echo "== start the installed program"
start_virtual_display "$work" -screen 0 1024x768x24
mkdir -m 700 "$work/runtime"
program=$(command -v "${exec_line%% *}")
[ "$program" = /usr/bin/tesvali ] || { echo "FAILED: the desktop entry starts $program" >&2; exit 1; }
# Started the way the desktop entry starts it, from a directory outside the source tree.
(cd / && XDG_RUNTIME_DIR="$work/runtime" exec "$program" >"$work/app.log" 2>&1) &
app_pid=$!
shown=
for _ in $(seq 100); do
  if xwininfo -root -tree 2>/dev/null | grep '" Tesvali v' >/dev/null; then shown=1; break; fi
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$shown" ]; then
  cat "$work/app.log"
  echo "FAILED: the installed program showed no launcher window" >&2
  exit 1
fi
xwininfo -root -tree >"$work/windows"
grep -m1 '" Tesvali v' "$work/windows"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=

echo "== apt-get remove"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq tesvali tesvali-calc >/dev/null
installed_by_us=
for f in /usr/bin/tesvali /usr/bin/tesvali-calc; do
  [ ! -e "$f" ] || { echo "FAILED: $f left after removal" >&2; exit 1; }
done
echo "OK: the packages build, pass lintian, install, run and remove"
