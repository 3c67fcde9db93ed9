#!/usr/bin/env bash
# Prints, for every table that the figure tests open, which columns keep the width the window's
# code gives them and which the fitting to their widest figures widened, and to what, at the fonts
# of this machine. Runs the tests that check tables with ExpectFiguresWhole (the picture tests
# among them, so the widest figures are shown too) with TIRROWAN_WIDTHS_FILE set: each check then
# notes its window's columns (tests/common/ColumnWidthLog.h). The notes are folded into a markdown
# table: one line per table, the widened columns named, "all others keep" for the rest.
#   tools/column_widths.sh [BUILD] [RAW.tsv]     (defaults: ./build, a temporary file)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
raw="$(realpath -m "${2:-$(mktemp -t column_widths.XXXXXX.tsv)}")"
pictures="$(mktemp -d -t column_widths_pictures.XXXXXX)"
: > "$raw"
export TIRROWAN_WIDTHS_FILE="$raw" TIRROWAN_SCREENSHOT_DIR="$pictures"
# On the design screen of 1280 x 800, as `ctest -L fit` runs these tests.
export QT_QPA_PLATFORM="offscreen:configfile=$root/tests/common/Screen1280x800.json" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
checks=(
  "bin/pages_market_tests:MarketMainRoad.*"
  "bin/pages_period_tests:PeriodPagesMainRoad.*"
  "bin/pages_profile_tests:ProfileFigures.*"
  "bin/pages_series_tests:SeriesFigures.*"
  "bin/valuation_tests:Screenshots.*:FenShiTest.OneFund*"
  "bin/selkiran_tests:ChooseDialog.ShownBeforeTheChoicesArriveItFitsTheScreen:ChooseDialog.CombosConditionsInForceAndReset:*Screenshot*"
  "bin/druvaine_tests:DialogsTest.NetValueDialogFillsFromSavedFiles:DialogsTest.SalesDialogShowsTheSavedFileThenTheDownload"
  "bin/quendal_tests:MainWindow.EveryFigureWhole*:Login.AddAccountsAndLogIn:ExtremeAccount.*"
)
for s in "${checks[@]}"; do
  exe="$build/${s%%:*}"
  if [ ! -x "$exe" ]; then echo "missing $exe" >&2; continue; fi
  echo "== $(basename "$exe") ${s#*:}" >&2
  (cd "$(dirname "$exe")" && "$exe" --gtest_filter="${s#*:}" --gtest_brief=1 >&2) || echo "(failures above; the table shows what ran)" >&2
done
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
