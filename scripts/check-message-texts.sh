#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a message text (a quoted Japanese sentence, ending in "。") stands in more than one
# production source file: each text has one owner in the core, which every front end calls.
# calc/verify.cpp is left out: its reference rows hold the expected output on purpose, written
# apart from the code that makes it.
#   bash scripts/check-message-texts.sh
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z calc common print profile shell stress thickness | grep -zv '^calc/verify.cpp$' | python3 -c '
import collections, re, sys
literal = re.compile(r"\"((?:[^\"\\\n]|\\.)*)\"")
japanese = re.compile(r"[\u3040-\u30ff\u3400-\u9fff\uff00-\uffef]")
where = collections.defaultdict(set)
for path in sys.stdin.read().split("\0"):
    if not path.endswith((".cpp", ".h", ".in")):
        continue
    for line in open(path, encoding="utf-8"):
        if line.lstrip().startswith("//"):
            continue
        for match in literal.finditer(line):
            text = match.group(1)
            if japanese.search(text) and "。" in text:
                where[text].add(path)
twice = {text: sorted(paths) for text, paths in where.items() if len(paths) > 1}
for text, paths in sorted(twice.items()):
    print(text, *paths, sep="\n    ")
sys.exit(1 if twice else 0)
'
