#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Sourced by ./run.sh and ./test.sh; runs apt-get only when something is absent.
set -euo pipefail

TIRROWAN_PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libxkbcommon-dev qt6-translations-l10n
  zlib1g-dev libcurl4-openssl-dev libicu-dev libsodium-dev libxlsxwriter-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang libclang-rt-14-dev
  fonts-noto-cjk locales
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
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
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

tirrowan_configure_and_build() {
  local build_dir="$1"; shift
  local jobs
  jobs="${TIRROWAN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tirrowan-ccache}"
  # Paths below the project root are hashed relative to it, so a fresh clone elsewhere reuses the cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
      -DTIRROWAN_SANITIZE=ON -DTIRROWAN_BENCH=ON "$@"
  fi
  # The benchmarks are built with the tests (not run), so a change that breaks one shows at once.
  cmake --build "$build_dir" -j "$jobs"
}
