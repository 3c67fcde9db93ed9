#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing, and
# builds: the user's plain build for ./run.sh, the sanitizer build with the tests for ./test.sh.
# Sourced by ./run.sh, ./test.sh and bench.sh; runs apt-get only when something is absent.
set -euo pipefail

# What the programs need to build and run (./run.sh installs these).
TIRROWAN_PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libxkbcommon-dev qt6-translations-l10n
  zlib1g-dev libcurl4-openssl-dev libicu-dev libsodium-dev libxlsxwriter-dev libjpeg62-turbo-dev
  libcpp-httplib-dev libxcb1-dev
  fonts-noto-cjk
)
# What the tests, the benchmarks and the fuzz targets need besides (./test.sh installs these too).
TIRROWAN_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  locales
  # A virtual display with a small window manager, for the tests and measurements that need real
  # window activation, minimising and covering (tools/idle_cpu.sh, the marquee's window test).
  xvfb x11-utils openbox xdotool
  # Instruction counts beside the times of the benchmarks (bench_startup's callgrind mode): a
  # count a loaded machine does not move.
  valgrind
)

tirrowan_install_missing() {
  local missing=()
  local p
  for p in "${TIRROWAN_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  # The package manager's own lines go to a log: a failure shows its end, a success one line.
  local log
  log="$(mktemp -t tirrowan-packages.XXXXXX.log)"
  echo "Installing ${#missing[@]} missing packages (this takes a few minutes; log: $log)"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "The packages could not be installed (see $log)." >&2
    return 1
  fi
  echo "Installed: ${missing[*]}"
  rm -f "$log"
}

# Compiles the locales the tests run under (a Chinese desktop, a comma-decimal one) into the
# project's .cache/locales, once, and points LOCPATH there: a fresh Debian root has no locale but C.
#   tirrowan_make_locales zh_CN.UTF-8 de_DE.UTF-8
tirrowan_make_locales() {
  local dir="$PWD/.cache/locales"
  local l
  mkdir -p "$dir"
  for l in "$@"; do
    if [ ! -f "$dir/$l/LC_CTYPE" ]; then
      # localedef warns about the sources' own oddities with a non-zero status; the files tell.
      localedef -i "${l%%.*}" -f "${l#*.}" "$dir/$l" >/dev/null 2>&1 || true
      [ -f "$dir/$l/LC_CTYPE" ] || { echo "cannot compile the locale $l" >&2; return 1; }
    fi
  done
  export LOCPATH="$dir"
}

tirrowan_ccache_env() {
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tirrowan-ccache}"
  # Paths below the project root are hashed relative to it, so a fresh clone elsewhere reuses the cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
}

# The test build: everything (tests and benchmarks included) with the sanitizers, as ./test.sh runs it.
tirrowan_configure_and_build() {
  local build_dir="$1"; shift
  local jobs
  jobs="${TIRROWAN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  tirrowan_ccache_env
  local options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    -DTIRROWAN_SANITIZE=ON -DTIRROWAN_BENCH=ON "$@")
  # The options the folder was configured with are kept beside it: a folder configured with
  # others (an earlier ./test.sh, an option given by hand) is configured afresh with these, so no
  # option of the earlier run stays in its cache (the compiler cache keeps the rebuild short).
  local stamp="$build_dir/tirrowan-options.txt"
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" "${options[@]}"
  elif [ "$(cat "$stamp" 2>/dev/null)" != "${options[*]}" ]; then
    echo "The options of $build_dir/ changed: configuring it afresh."
    cmake --fresh -S . -B "$build_dir" "${options[@]}"
  fi
  printf '%s' "${options[*]}" >"$stamp"
  # The benchmarks are built with the tests (not run), so a change that breaks one shows at once.
  cmake --build "$build_dir" -j "$jobs"
}

# What ./run.sh starts: the three programs, the libraries they load and the sample-data tools.
TIRROWAN_PROGRAMS=(Olvenar Quendal Tavrosk Morvith Gavrelle Corvane Istravel Druvaine Selkiran SampleData DataServer IniSet)

# The user's build: only the programs, optimised, without sanitizers, tests or benchmarks. The
# compiler's lines go to a log in the build folder; its end is shown when the build fails.
tirrowan_build_programs() {
  local build_dir="$1"; shift
  local jobs log
  jobs="${TIRROWAN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  tirrowan_ccache_env
  mkdir -p "$build_dir"
  log="$build_dir/build.log"
  if [ ! -f "$build_dir/build.ninja" ]; then
    echo "Building the suite in $build_dir/ (the first build takes about 40 minutes on two cores, 10 on eight; log: $log)"
    if ! cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DTIRROWAN_SANITIZE=OFF -DTIRROWAN_TESTS=OFF -DTIRROWAN_BENCH=OFF "$@" >"$build_dir/configure.log" 2>&1; then
      tail -n 30 "$build_dir/configure.log" >&2
      echo "The build could not be configured (see $build_dir/configure.log)." >&2
      return 1
    fi
  fi
  if ! tirrowan_build_with_progress "$log" cmake --build "$build_dir" -j "$jobs" --target "${TIRROWAN_PROGRAMS[@]}"; then
    tail -n 40 "$log" >&2
    echo "The build failed (see $log)." >&2
    return 1
  fi
}

# Runs a build command with its lines going to a log, and shows how far it is from ninja's "[n/m]"
# lines: on a terminal one line that is rewritten in place, elsewhere (a pipe, a log) a line every
# ten seconds. The build system's check of itself that opens every run (globbed folders re-checked,
# CMake re-run) counts its own steps and is not shown: only the real build's steps are. Returns
# the build's status.
#   tirrowan_build_with_progress LOG COMMAND...
tirrowan_build_with_progress() {
  local log="$1"; shift
  : >"$log"
  local tty=0
  [ -t 1 ] && tty=1
  local rc=0
  "$@" 2>&1 | {
    local line last=$((SECONDS - 10)) shown=0
    while IFS= read -r line; do
      printf '%s\n' "$line" >>"$log"
      if [[ "$line" =~ ^\[[0-9]+/[0-9]+\]\ Re-(checking\ globbed\ directories|running\ CMake) ]]; then
        continue
      fi
      if [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
        if [ "$tty" -eq 1 ]; then
          printf '\r  built %s of %s steps ' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
          shown=1
        elif [ $((SECONDS - last)) -ge 10 ]; then
          echo "  built ${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} steps"
          last=$SECONDS
        fi
      fi
    done
    [ "$shown" -eq 1 ] && echo
    true
  } || rc=${PIPESTATUS[0]}
  return "$rc"
}
