#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each for a bounded time.
#   tools/fuzz.sh [SECONDS]     seconds per target (default 60; ./test.sh runs a short smoke)
# The seed corpus is written at run time from the sample writer's small world (SampleData --small:
# a header and a few records per file) and by the targets themselves; corpora and logs go to
# build-fuzz/run/, inputs that crash or time out to build-fuzz/findings/. Exit 1 when a target found
# a crash, a sanitizer report or a leak. An input that passes the per-input limit (TIRROWAN_FUZZ_TIMEOUT,
# 10 s) is run once more alone with a limit ten times longer: one that then ends is reported as slow
# (a sanitizer build on a busy machine), not as a finding; one that still does not end is a hang.
# A target that ran fewer inputs than the floor (TIRROWAN_FUZZ_MIN_RUNS, 1000) in its time goes on
# until it has; one that still falls short fails: a smoke that tried a few hundred inputs proves little.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
tirrowan_install_missing "${TIRROWAN_TEST_PACKAGES[@]}"
secs="${1:-60}"
jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tirrowan-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DTIRROWAN_FUZZ=ON -DTIRROWAN_TESTS=OFF >/dev/null
fi
cmake --build build-fuzz -j "$jobs" --target fuzz_all SampleData

run=build-fuzz/run
rm -rf "$run"
mkdir -p "$run/samples" build-fuzz/findings
build-fuzz/bin/SampleData --small --server "$run/samples/server" --program "$run/samples/program" >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

timeout="${TIRROWAN_FUZZ_TIMEOUT:-10}"
min_runs="${TIRROWAN_FUZZ_MIN_RUNS:-1000}"
failed=0
printf '%-24s %12s %10s\n' target runs seconds
for t in build-fuzz/bin/fuzz_*; do
  name=$(basename "$t")
  corpus="$run/corpus/$name"
  mkdir -p "$corpus"
  start=$(date +%s.%N)
  status=""
  if ! TIRROWAN_FUZZ_SEEDS="$run/samples" TIRROWAN_FUZZ_CORPUS="$corpus" \
      "$t" -max_total_time="$secs" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/findings/$name-" "$corpus" >"$run/$name.log" 2>&1; then
    slow=$(grep -o "Test unit written to build-fuzz/findings/$name-timeout-[0-9a-f]*" "$run/$name.log" | tail -1 | awk '{print $NF}' || true)
    if grep -q "ERROR: libFuzzer: timeout" "$run/$name.log" && [ -n "$slow" ] && [ -f "$slow" ]; then
      if "$t" -timeout=$((timeout * 10)) -runs=1 "$slow" >"$run/$name.again.log" 2>&1; then
        status="  slow input, ends alone within $((timeout * 10)) s: $slow"
      else
        status="  FAILED: input still running after $((timeout * 10)) s: $slow (see $run/$name.again.log)"
        failed=1
      fi
    else
      status="  FAILED (see $run/$name.log)"
      failed=1
    fi
  fi
  end=$(date +%s.%N)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$run/$name.log" | grep -o '[0-9]*$' | tail -1 || true)
  # A slow target goes on from its corpus until it has tried the floor's number of inputs (within
  # twenty times the smoke time): a smoke of a few hundred inputs proves little, however long it took.
  if [ -z "$status" ] && [ "${runs:-0}" -lt "$min_runs" ]; then
    more=$((min_runs - ${runs:-0}))
    if TIRROWAN_FUZZ_CORPUS="$corpus" "$t" -runs="$more" -max_total_time=$((secs * 20)) -timeout="$timeout" \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-" "$corpus" \
        >"$run/$name.more.log" 2>&1; then
      extra=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$run/$name.more.log" | grep -o '[0-9]*$' | tail -1 || true)
      runs=$(( ${runs:-0} + ${extra:-0} ))
    else
      status="  FAILED (see $run/$name.more.log)"
      failed=1
    fi
    end=$(date +%s.%N)
  fi
  if [ -z "$status" ] && [ "${runs:-0}" -lt "$min_runs" ]; then
    status="  FAILED: ${runs:-0} inputs, fewer than $min_runs"
    failed=1
  fi
  printf '%-24s %12s %10.1f%s\n' "$name" "${runs:-?}" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$status"
  case "$status" in *FAILED*[0-9]\ inputs*) ;; *FAILED*) tail -n 30 "$run/$name.log" ;; esac
done
exit "$failed"
