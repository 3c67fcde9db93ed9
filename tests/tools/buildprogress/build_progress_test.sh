#!/usr/bin/env bash
# The progress lines of tirrowan_build_with_progress (what ./run.sh prints while it builds), for a
# real build of a small project whose sources CMake globs as ours does: a first build counts its
# own steps only, a start with nothing to build prints no progress at all (the build system's
# check of itself that opens every run is no part of it), and a change that re-runs CMake counts
# only the rebuild. Output that is not a terminal: the first progress line shows at once.
#   build_progress_test.sh SOURCE_ROOT
set -uo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# Only the function is wanted: the sourced file sets strict options of its own.
source "$root/tools/deps.sh" || exit 1
set +e +u

mkdir -p project
cat >project/CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(progress CXX)
file(GLOB SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_executable(progress ${SOURCES})
CMAKE
printf 'int main() { return 0; }\n' >project/a.cpp
cmake -S project -B build -G Ninja >/dev/null || { echo "cannot configure the small project"; exit 1; }

failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "$1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

out="$(tirrowan_build_with_progress "$work/first.log" cmake --build build)"
check "first build" "  built 1 of 2 steps" "$out"
grep -q "Re-checking globbed directories" "$work/first.log" || echo "(the build system did not re-check its globs)"

out="$(tirrowan_build_with_progress "$work/again.log" cmake --build build)"
check "nothing to build" "" "$out"
grep -q "no work to do" "$work/again.log" || { echo "the second build did work:"; cat "$work/again.log"; failures=$((failures + 1)); }

# A new source: CMake runs again, then the real build compiles it and links.
printf 'int helper() { return 1; }\n' >project/b.cpp
out="$(tirrowan_build_with_progress "$work/rerun.log" cmake --build build)"
check "build after a re-run of CMake" "  built 1 of 2 steps" "$out"
grep -q "Re-running CMake" "$work/rerun.log" || { echo "CMake did not run again:"; cat "$work/rerun.log"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "all progress lines as expected"
[ "$failures" -eq 0 ]
