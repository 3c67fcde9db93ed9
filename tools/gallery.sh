#!/usr/bin/env bash
# Writes the picture of every window and page of the suite over the sample data into one folder:
# the fit tests and the picture tests (ctest -L 'fit|pictures', the one list CMake labels) run with
# TIRROWAN_SCREENSHOT_DIR set, at the user's geometry: the F10 window inside the main window
# maximised on the 1280 x 800 design screen and again narrowed to 1000 x 700 ("..._narrow"), the
# data pages also opened in a main window that starts at 1000 x 700 ("..._opened_narrow"), the
# other windows at their default size on that screen; tables also with the widest figure of every
# column ("..._extreme").
#   tools/gallery.sh [FOLDER] [BUILD]      (defaults: ./gallery, ./build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/gallery}")"
build="$(realpath -m "${2:-$root/build}")"
mkdir -p "$out"
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "no tests in $build (build first: source tools/deps.sh && tirrowan_configure_and_build build)" >&2
  exit 1
fi
export TIRROWAN_SCREENSHOT_DIR="$out"
# The pictures show what the suite's users see: a Chinese desktop (zh_CN.UTF-8, and with it the
# Chinese font), as ./test.sh runs the tests, whatever the locale of the shell that runs this.
# The one test that checks the Latin font of the C locale sets its own.
(cd "$root" && source tools/deps.sh && tirrowan_make_locales zh_CN.UTF-8)
export LOCPATH="$root/.cache/locales"
unset LC_ALL LC_CTYPE LC_NUMERIC LANGUAGE
export LANG=zh_CN.UTF-8
# The sanitizer builds: a leak in a system library at exit is no fault of a picture.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
# The tests set their own platform: Qt's offscreen one with the design screen (CMake's labels).
status=0
(cd "$build" && ctest -L 'fit|pictures' --output-on-failure -j "${TIRROWAN_JOBS:-3}") || status=1
echo "pictures in $out: $(ls "$out"/*.png 2>/dev/null | wc -l)"
exit $status
