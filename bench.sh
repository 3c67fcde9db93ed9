#!/usr/bin/env bash
# Builds the benchmarks in Release in their own build folder and runs them.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
tirrowan_install_missing "${TIRROWAN_TEST_PACKAGES[@]}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tirrowan-ccache}"
if [ ! -f build-bench/build.ninja ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DTIRROWAN_BENCH=ON -DTIRROWAN_TESTS=OFF
fi
cmake --build build-bench -j "$(nproc 2>/dev/null || echo 2)" --target benchmarks
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
