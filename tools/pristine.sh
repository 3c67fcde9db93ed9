#!/usr/bin/env bash
# Proves the two README commands on a pristine Debian 12 machine.
#
# Makes (once per machine, then reuses) a minimal Debian 12 root with debootstrap, copies a clean clone
# of the project into a fresh copy of that root and runs there, as root with nothing else installed:
#   1. ./test.sh (the sanitizer build with the tests, in build/)
#   2. ./run.sh (the plain build of the programs, in build-run/) under a virtual display, until the main window titled "Tirrowan基金投资分析系统" shows;
#      then the suite is closed.
# Mounts and copies are removed on every exit path. When the pristine root cannot be made the script
# fails with a one-line reason; it never falls back to running on the host.
#
# Settings (environment):
#   TIRROWAN_PRISTINE_DIR  where the root and the package cache are kept (default /var/cache/tirrowan-pristine)
#   TIRROWAN_MIRROR        Debian mirror (default: the host's first Debian source, else deb.debian.org)
#   CCACHE_DIR             the compiler cache shared into the root (default ~/.cache/tirrowan-ccache)
#   TIRROWAN_PRISTINE_SKIP_RUN=1  prove ./test.sh only
#   TIRROWAN_PRISTINE_SKIP_TEST=1 prove ./run.sh only (it installs and builds by itself)
set -euo pipefail

PROJECT="$(cd "$(dirname "$0")/.." && pwd)"
STATE="${TIRROWAN_PRISTINE_DIR:-/var/cache/tirrowan-pristine}"
BASE="$STATE/bookworm-minbase"
CCACHE_HOST="${CCACHE_DIR:-$HOME/.cache/tirrowan-ccache}"
TITLE="Tirrowan基金投资分析系统"

fail() { echo "pristine: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "must run as root (debootstrap, chroot and bind mounts need it)"
command -v git >/dev/null || fail "git is missing on the host"

host_mirror() {
  local uri=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri="$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)"
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri="$(awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /^https?:/) {print $i; exit}}' /etc/apt/sources.list)"
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}
MIRROR="${TIRROWAN_MIRROR:-$(host_mirror)}"
SECURITY_MIRROR="${MIRROR%/debian}/debian-security"

mkdir -p "$STATE" "$STATE/apt-archives/partial" "$CCACHE_HOST"

# The pristine root: made once, kept read-only in spirit (every run works on a copy of it).
if [ ! -f "$BASE/.tirrowan-complete" ]; then
  if ! command -v debootstrap >/dev/null; then
    echo "pristine: installing debootstrap on the host"
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap; } \
      >"$STATE/debootstrap-install.log" 2>&1 || fail "debootstrap could not be installed (see $STATE/debootstrap-install.log)"
  fi
  echo "pristine: making a minimal Debian 12 root from $MIRROR"
  rm -rf "$BASE.partial"
  debootstrap --variant=minbase bookworm "$BASE.partial" "$MIRROR" >"$STATE/debootstrap.log" 2>&1 \
    || fail "debootstrap could not make a Debian 12 root from $MIRROR (see $STATE/debootstrap.log)"
  cat >"$BASE.partial/etc/apt/sources.list" <<EOF
deb $MIRROR bookworm main
deb $MIRROR bookworm-updates main
deb $SECURITY_MIRROR bookworm-security main
EOF
  rm -f "$BASE.partial/var/cache/apt/archives/"*.deb
  touch "$BASE.partial/.tirrowan-complete"
  rm -rf "$BASE"
  mv "$BASE.partial" "$BASE"
fi

WORK="$(mktemp -d "$STATE/run.XXXXXX")"
ROOT="$WORK/root"
LOG="$WORK/test.log"

# Ends every process whose root is inside the copy, then unmounts and removes the copy.
cleanup() {
  local status=$?
  set +e
  local pid link
  for sig in TERM KILL; do
    for link in /proc/[0-9]*/root; do
      pid="${link#/proc/}"; pid="${pid%/root}"
      [ "$(readlink "$link" 2>/dev/null)" = "$ROOT" ] && kill "-$sig" "$pid" 2>/dev/null
    done
    [ "$sig" = TERM ] && sleep 1
  done
  for m in $(awk -v r="$ROOT" '$2 == r || index($2, r "/") == 1 {print $2}' /proc/self/mounts | sort -r); do
    umount -R "$m" 2>/dev/null || umount -l "$m" 2>/dev/null
  done
  if awk -v r="$ROOT" 'index($2, r) == 1 {found = 1} END {exit !found}' /proc/self/mounts; then
    echo "pristine: mounts below $ROOT could not be removed; the copy is left in place" >&2
  else
    rm -rf "$WORK"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cp -a "$BASE" "$ROOT" || fail "the pristine root could not be copied"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null || true
mkdir -p "$ROOT/work" "$ROOT/root/.cache/tirrowan-ccache"
git clone --quiet --no-hardlinks "$PROJECT" "$ROOT/work/project" || fail "the project could not be cloned into the root"

mount -t proc proc "$ROOT/proc"
mount -t sysfs sysfs "$ROOT/sys"
mount --rbind /dev "$ROOT/dev"
mount --make-rslave "$ROOT/dev"
mount --bind "$CCACHE_HOST" "$ROOT/root/.cache/tirrowan-ccache"
# Downloaded packages are kept between runs; they are still installed by the project's own scripts.
mount --bind "$STATE/apt-archives" "$ROOT/var/cache/apt/archives"

in_root() {
  chroot "$ROOT" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TERM=dumb CI="${CI:-}" "$@"
}

summary=""
if [ "${TIRROWAN_PRISTINE_SKIP_TEST:-0}" != 1 ]; then
  echo "pristine: ./test.sh in a fresh Debian 12 root"
  set +e
  in_root /bin/bash -c 'cd /work/project && ./test.sh' 2>&1 | tee "$LOG"
  status=${PIPESTATUS[0]}
  set -e
  summary="$(grep -E '^[0-9]+% tests passed' "$LOG" | tail -n 1 || true)"
  [ "$status" -eq 0 ] || { [ -n "$summary" ] && echo "$summary"; fail "./test.sh failed in the pristine root (exit $status)"; }
fi

if [ "${TIRROWAN_PRISTINE_SKIP_RUN:-0}" != 1 ]; then
  echo "pristine: ./run.sh under a virtual display"
  # The display and the window lookup are the proof's own tools, installed after ./test.sh has run.
  in_root /bin/bash -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb x11-utils' \
    >"$WORK/x11.log" 2>&1 || { cat "$WORK/x11.log" >&2; fail "the virtual display could not be installed in the root"; }
  in_root /bin/bash -c 'Xvfb :77 -screen 0 1400x1000x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &'
  in_root /bin/bash -c 'cd /work/project && DISPLAY=:77 exec ./run.sh >/tmp/run.log 2>&1' &
  RUN_PID=$!
  shown=no
  for _ in $(seq 1 4800); do
    # xwininfo prints window names in the locale's charset: the title is Chinese, so UTF-8.
    if in_root /bin/bash -c 'DISPLAY=:77 LANG=C.UTF-8 xwininfo -root -tree 2>/dev/null' | grep -q "\"$TITLE\""; then
      shown=yes
      break
    fi
    kill -0 "$RUN_PID" 2>/dev/null || break
    sleep 0.5
  done
  if [ "$shown" != yes ]; then
    cat "$ROOT/tmp/run.log" >&2 || true
    fail "./run.sh did not show the window \"$TITLE\""
  fi
  echo "pristine: the main window \"$TITLE\" shows; closing the suite"
  for link in /proc/[0-9]*/root; do
    pid="${link#/proc/}"; pid="${pid%/root}"
    if [ "$(readlink "$link" 2>/dev/null)" = "$ROOT" ] && [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$ROOT/work/project/build-run/bin/Olvenar" ]; then
      kill -TERM "$pid" 2>/dev/null || true
    fi
  done
  wait "$RUN_PID" 2>/dev/null || true
  for link in /proc/[0-9]*/root; do
    pid="${link#/proc/}"; pid="${pid%/root}"
    if [ "$(readlink "$link" 2>/dev/null)" = "$ROOT" ] && [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$ROOT/work/project/build-run/bin/DataServer" ]; then
      fail "./run.sh left its data server running after the suite closed"
    fi
  done
fi

echo "pristine: both README commands passed on a fresh Debian 12 root"
[ -n "$summary" ] && echo "$summary"
exit 0
