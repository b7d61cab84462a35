#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The case files' type as a desktop sees it: the shared-mime-info file is accepted by
# update-mime-database, which then gives a .tesvali file that type, and the desktop entry is
# found as its handler (MimeType=, through update-desktop-database's cache and xdg-mime).
#   check_mime_type.sh MIME-XML DESKTOP-FILE WORK-DIR
set -eu
xml=$1 desktop=$2 work=$3
rm -rf "$work"
mkdir -p "$work/data/mime/packages" "$work/data/applications" "$work/config"
cp "$xml" "$work/data/mime/packages/org.tesvali.Tesvali.xml"
cp "$desktop" "$work/data/applications/org.tesvali.Tesvali.desktop"
export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" XDG_CONFIG_HOME="$work/config"
update-mime-database "$work/data/mime"
grep -qx 'application/x-tesvali-case:\*\.tesvali' "$work/data/mime/globs" ||
  { echo "FAILED: *.tesvali is not application/x-tesvali-case" >&2; exit 1; }
update-desktop-database "$work/data/applications"
grep -q '^application/x-tesvali-case=org.tesvali.Tesvali.desktop;$' "$work/data/applications/mimeinfo.cache" ||
  { echo "FAILED: the desktop entry is not the handler of the case files" >&2; exit 1; }
command -v xdg-mime >/dev/null || { echo "FAILED: xdg-mime (package xdg-utils) is needed" >&2; exit 1; }
# (xdg-mime's "query filetype" asks libmagic on a desktop it does not know, so the type of a file
# is checked through update-mime-database's globs above.)
handler=$(XDG_CURRENT_DESKTOP=X-Generic xdg-mime query default application/x-tesvali-case)
[ "$handler" = org.tesvali.Tesvali.desktop ] || { echo "FAILED: xdg-mime answers '$handler'" >&2; exit 1; }
echo "OK: application/x-tesvali-case, opened by org.tesvali.Tesvali.desktop"
