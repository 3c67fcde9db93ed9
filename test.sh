#!/usr/bin/env bash
# Installs what is missing, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test,
# then builds the fuzz targets with clang and runs each for a short smoke time (TIRROWAN_FUZZ_SECONDS, 3).
#
# Nothing is left out unseen: the screenshot tests run with a folder (build/screenshots) and check
# their pictures; every test a run skipped is named at the end, and a skipped test fails the run
# unless its ctest label says it may skip (may_skip).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
tirrowan_install_missing "${TIRROWAN_TEST_PACKAGES[@]}"
tirrowan_configure_and_build build
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TIRROWAN_SCREENSHOT_DIR="$PWD/build/screenshots"
rm -rf "$TIRROWAN_SCREENSHOT_DIR"
# The suite's users run a Chinese desktop: every test runs under zh_CN.UTF-8. The figures, formats
# and fitted tables (ctest labels fit and figures) run once more under a comma-decimal locale
# (LC_ALL=de_DE.UTF-8), where a figure that follows the machine's locale would show. Both locales
# are compiled into .cache/locales.
tirrowan_make_locales zh_CN.UTF-8 de_DE.UTF-8
cd build
jobs="$(nproc 2>/dev/null || echo 2)"
failed=0
env -u LC_ALL -u LC_CTYPE -u LC_NUMERIC -u LANGUAGE LANG=zh_CN.UTF-8 \
  ctest --output-on-failure -j "$jobs" --output-junit results-zh_CN.xml || failed=1
LC_ALL=de_DE.UTF-8 ctest --output-on-failure -j "$jobs" -L '^(fit|figures)$' --output-junit results-de_DE.xml || failed=1

# The skipped tests of both passes, by name; those without the label may_skip fail the run.
mayskip="$(ctest -N -L '^may_skip$' | sed -n 's/^ *Test *#[0-9]*: *//p')"
unexpected=0
for pass in zh_CN de_DE; do
  skipped="$(grep -o '<testcase name="[^"]*"[^>]*status="\(notrun\|disabled\)"' "results-$pass.xml" | sed 's/^<testcase name="\([^"]*\)".*/\1/' || true)"
  [ -n "$skipped" ] || continue
  echo "Skipped under $pass:"
  while IFS= read -r t; do
    if grep -qxF "$t" <<<"$mayskip"; then
      echo "  $t (may skip)"
    else
      echo "  $t  NOT ALLOWED TO SKIP"
      unexpected=1
    fi
  done <<<"$skipped"
done
if [ "$unexpected" -ne 0 ]; then
  echo "Tests skipped that are not labelled may_skip: the run fails." >&2
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "Some tests failed or were skipped (see above)." >&2
  exit 1
fi
cd ..
tools/fuzz.sh "${TIRROWAN_FUZZ_SECONDS:-3}"
