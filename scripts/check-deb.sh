#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, checks it with lintian (errors and warnings fail), installs it with
# apt as a user would, checks where its files went and that man finds its page,
# starts the installed program on a private Xvfb until its window shows, and removes the package.
# Needs root: it really installs on this machine, and it removes the tesvali package again at
# the end whatever happens, so run it where no other tesvali package is wanted.
#   bash scripts/check-deb.sh          (build dir: build-pkg; JOBS=n to limit parallelism)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${TESVALI_PKG_BUILD_DIR:-$root/build-pkg}

[ "$(id -u)" -eq 0 ] || { echo "check-deb.sh installs a package: run it as root" >&2; exit 2; }
for p in xvfb x11-utils lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep "install ok installed" >/dev/null || {
    apt-get -o DPkg::Lock::Timeout=600 update -qq && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$p" >/dev/null; }
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" >/dev/null
rm -f "$build"/tesvali_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tesvali_*.deb)
echo "== package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size
# Every library package the binary links must be declared (dpkg-shlibdeps knows them).
if command -v dpkg-shlibdeps >/dev/null; then
  shl=$(mktemp -d)
  mkdir "$shl/debian" && printf 'Source: tesvali\n\nPackage: tesvali\nArchitecture: any\n' >"$shl/debian/control"
  linked=$(cd "$shl" && dpkg-shlibdeps -O -e "$build/tesvali" 2>/dev/null | sed 's/^shlibs:Depends=//')
  rm -rf "$shl"
  declared=$(dpkg-deb --field "$deb" Depends)
  echo "linked libraries need: $linked"
  for p in $(echo "$linked" | tr ',' '\n' | sed 's/(.*//; s/ //g'); do
    echo "$declared" | tr ',' '\n' | sed 's/(.*//; s/ //g' | grep -x "$p" >/dev/null ||
      { echo "FAILED: the package does not declare $p" >&2; exit 1; }
  done
fi
# And every declared package must be one Debian's archive offers (a clean system gets it from there).
for p in $(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/(.*//; s/ //g'); do
  [[ $(apt-cache policy "$p") == *"Candidate: "[0-9]* ]] ||
    { echo "FAILED: no installable candidate for $p" >&2; exit 1; }
done
echo "== contents"
dpkg-deb --contents "$deb" | awk '{print $NF}'
echo "== lintian"
lint_rc=0
lint=$(lintian --fail-on error,warning "$deb" 2>&1) || lint_rc=$?
echo "$lint" | grep -v '^running with root privileges' || true
[ "$lint_rc" -eq 0 ] || { echo "FAILED: lintian reports errors or warnings" >&2; exit 1; }

. scripts/lib/virtual_display.sh
work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  stop_virtual_display
  if dpkg-query -W -f='${Status}' tesvali 2>/dev/null | grep "install ok installed" >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq tesvali >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== apt-get install"
cp "$deb" "$work/"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$work/$(basename "$deb")" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; echo "FAILED: apt-get install" >&2; exit 1; }
dpkg -L tesvali | sort >"$work/files"
cat "$work/files"
for f in /usr/bin/tesvali /usr/share/applications/org.tesvali.Tesvali.desktop \
         /usr/share/icons/hicolor/scalable/apps/org.tesvali.Tesvali.svg \
         /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/org.tesvali.Tesvali.png \
         /usr/share/metainfo/org.tesvali.Tesvali.metainfo.xml /usr/share/man/man1/tesvali.1.gz \
         /usr/share/doc/tesvali/copyright /usr/share/doc/tesvali/changelog.gz; do
  grep -qx "$f" "$work/files" || { echo "FAILED: the package does not install $f" >&2; exit 1; }
done
[ "$(man -w tesvali)" = /usr/share/man/man1/tesvali.1.gz ] || { echo "FAILED: man does not find tesvali(1)" >&2; exit 1; }
desktop-file-validate /usr/share/applications/org.tesvali.Tesvali.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.tesvali.Tesvali.metainfo.xml >/dev/null
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/org.tesvali.Tesvali.desktop | head -1)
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
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq tesvali >/dev/null
[ ! -e /usr/bin/tesvali ] || { echo "FAILED: /usr/bin/tesvali left after removal" >&2; exit 1; }
echo "OK: the package builds, installs, starts and removes"
