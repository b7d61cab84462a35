#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Tesvali needs to build, run and test on Debian 12: only the packages that are not
# installed yet, without questions. Safe to run again; does nothing when all are there.
#   bash scripts/setup.sh        (as root, or with sudo available)
set -euo pipefail

packages=(
  cmake g++ make clang-format                      # build, format check
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins  # Qt 6 Widgets, PrintSupport, Test; SVG
  libcups2-dev                                     # print jobs whose failure the program reports
  nlohmann-json3-dev                               # JSON: case files, the materials table, tests' strict reader
  fonts-ipafont-gothic                             # fixed-pitch Japanese font for the window font
  qt6-translations-l10n                            # Qt's own words (buttons, context menus) in Japanese
  xvfb xauth x11-utils xdotool imagemagick         # virtual display, window lookup and focus, screenshots
  qt6-gtk-platformtheme                            # the Enter key test under the GTK theme
  cups printer-driver-cups-pdf ghostscript poppler-utils util-linux  # the printing test's own print server
  desktop-file-utils appstream man-db              # desktop entry, metainfo and man page checks
  debhelper dpkg-dev                               # the Debian packages (scripts/check-deb.sh)
  clang-14 libclang-rt-14-dev                      # fuzzing the calculation core
  python3-pandas                                   # reading the profile's exported tables as a user does
  shared-mime-info xdg-utils                       # the case files' type, and its check
  python3-jsonschema                               # the case files' schema check
  gettext                                          # msgfmt: tesvali-calc's Japanese words
  librsvg2-bin                                     # the profile's SVG as Linux viewers draw it
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root to install ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
