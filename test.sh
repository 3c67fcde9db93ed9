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
cd build
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
cd ..
tools/fuzz.sh "${TIRROWAN_FUZZ_SECONDS:-3}"
