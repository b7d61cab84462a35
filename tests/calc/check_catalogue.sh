#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: check_catalogue.sh XGETTEXT MSGCMP CALC_DIR POT
# Fails, naming them, when a message id of tesvali-calc's sources has no Japanese in CALC_DIR/po/ja.po.
set -eu
xgettext=$1 msgcmp=$2 calc=$3 pot=$4
"$xgettext" --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=N_ --output="$pot" "$calc"/*.cpp
"$msgcmp" "$calc/po/ja.po" "$pot"
