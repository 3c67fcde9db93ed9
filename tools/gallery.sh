#!/usr/bin/env bash
# Writes the picture of every window and page of the suite over the sample data into one folder,
# each table also with the widest figure of every column, by running the screenshot tests with
# TIRROWAN_SCREENSHOT_DIR set. Under xvfb-run when it is installed (real window frames), else on
# Qt's offscreen platform.
#   tools/gallery.sh [FOLDER] [BUILD]      (defaults: ./gallery, ./build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/gallery}")"
build="$(realpath -m "${2:-$root/build}")"
mkdir -p "$out"
export TIRROWAN_SCREENSHOT_DIR="$out"
# The sanitizer builds: a leak in a system library at exit is no fault of a picture.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
run=()
if command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1280x800x24")
  export QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi
# The tests that take pictures, by test executable and filter.
shots=(
  "bin/datapages_tests:Screenshot.*"
  "bin/pages_profile_tests:Screenshot.*"
  "bin/pages_period_tests:PeriodPagesMainRoad.*"
  "bin/pages_market_tests:MarketMainRoad.Screenshots"
  "bin/valuation_tests:Screenshots.*"
  "bin/selkiran_tests:*Screenshot*"
  "bin/druvaine_tests:*Screenshot*"
  "bin/shell_ext_tests:ShellScreenshots.*"
  "bin/quendal_tests:MainWindow.EveryFigureWhole*:Screenshot.*:ExtremeAccount.*"
  "bin/pages_series_tests:Screenshot.*:SeriesFigures.*"
)
status=0
for s in "${shots[@]}"; do
  exe="$build/${s%%:*}"
  filter="${s#*:}"
  if [ ! -x "$exe" ]; then
    echo "missing $exe (build first: source tools/deps.sh && tirrowan_configure_and_build build)" >&2
    status=1
    continue
  fi
  echo "== $(basename "$exe") $filter"
  (cd "$(dirname "$exe")" && "${run[@]}" "$exe" --gtest_filter="$filter" --gtest_brief=1) || status=1
done
echo "pictures in $out: $(ls "$out"/*.png 2>/dev/null | wc -l)"
exit $status
