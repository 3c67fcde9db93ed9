#!/usr/bin/env bash
# Installs what is missing, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test,
# then builds the fuzz targets with clang and runs each for a short smoke time (TIRROWAN_FUZZ_SECONDS, 3).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
tirrowan_install_missing "${TIRROWAN_TEST_PACKAGES[@]}"
tirrowan_configure_and_build build
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The suite's users run a Chinese desktop: every test runs under zh_CN.UTF-8. The figures, formats
# and fitted tables run once more under a comma-decimal locale (LC_ALL=de_DE.UTF-8), where a figure
# that follows the machine's locale would show. Both locales are compiled into .cache/locales.
tirrowan_make_locales zh_CN.UTF-8 de_DE.UTF-8
cd build
env -u LC_ALL -u LC_CTYPE -u LC_NUMERIC -u LANGUAGE LANG=zh_CN.UTF-8 ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
LC_ALL=de_DE.UTF-8 ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" \
  -R 'Format|Figure|Number|Comma|Locale|Fit|Whole|Width|Amount|Percent'
cd ..
tools/fuzz.sh "${TIRROWAN_FUZZ_SECONDS:-3}"
