#!/usr/bin/env bash
# Prints, for every table that the fit tests open, which columns keep the width the window's
# code gives them and which the fitting to their widest figures widened, and to what, at the fonts
# of this machine. Runs the fit and picture tests (ctest -L 'fit|pictures': the one list CMake
# labels, at the user's geometry; the pictures show the widest figures too) with
# TIRROWAN_WIDTHS_FILE set: each ExpectFiguresWhole then notes its window's columns
# (tests/common/ColumnWidthLog.h). The notes are folded into a markdown table: one line per table,
# the widened columns named, "all others keep" for the rest.
#   tools/column_widths.sh [BUILD] [RAW.tsv]     (defaults: ./build, a temporary file)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
raw="$(realpath -m "${2:-$(mktemp -t column_widths.XXXXXX.tsv)}")"
pictures="$(mktemp -d -t column_widths_pictures.XXXXXX)"
: > "$raw"
export TIRROWAN_WIDTHS_FILE="$raw" TIRROWAN_SCREENSHOT_DIR="$pictures"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
if [ ! -f "$build/CTestTestfile.cmake" ]; then echo "no tests in $build" >&2; exit 1; fi
# One test at a time: every test appends its notes to the one file.
(cd "$build" && ctest -L 'fit|pictures' -j 1 >&2) || echo "(failures above; the table shows what ran)" >&2
rm -rf "$pictures"
python3 - "$raw" <<'EOF'
import sys
from collections import OrderedDict

# test, window class, view, column, title, set width, shown width, note
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
# The widest shown width of each column over every check of its table (the checks with the
# widest figures come last and are never narrower).
tables = OrderedDict()
for test, window, view, column, title, set_width, shown, note in rows:
    key = (window, view)
    cols = tables.setdefault(key, OrderedDict())
    c = int(column)
    old = cols.get(c)
    if old is None or int(shown) >= old[2]:
        cols[c] = (title, int(set_width), int(shown), note)

def width(set_width, note):
    return "Qt default " + note.split()[1] if set_width < 0 and note.startswith("default") else str(set_width)

print("| table (view) | widened: column set → shown px | kept |")
print("|---|---|---|")
for (window, view), cols in tables.items():
    widened, kept, fitted = [], 0, 0
    for c, (title, set_width, shown, note) in cols.items():
        name = title or f"#{c}"
        base = set_width if set_width >= 0 else int(note.split()[1]) if note.startswith("default") else shown
        if "stretch" in note.split():
            kept += 1
            continue
        if shown > base:
            widened.append(f"{name} {width(set_width, note)}→{shown}")
        else:
            kept += 1
    label = f"{window} ({view})" if view else window
    print(f"| {label} | {'; '.join(widened) if widened else '—'} | {'all others keep' if widened else 'all keep'} ({kept}) |")
EOF
echo "raw notes: $raw" >&2
