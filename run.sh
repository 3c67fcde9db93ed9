#!/usr/bin/env bash
# Installs what is missing, builds the programs (a plain optimised build in build-run/, without the
# tests and sanitizers of ./test.sh), writes the sample data, starts the local data server on a free
# loopback port, points System/config.ini at it and starts the suite. The server is stopped when
# Olvenar exits. Works on a desktop and under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
tirrowan_install_missing
tirrowan_build_programs build-run

BIN="$PWD/build-run/bin"
SERVER_ROOT="$PWD/build-run/sample-server"
# The program folder is the folder of the executables, as the installation keeps them side by side.
unset TIRROWAN_HOME

# The server side is written when it is missing or was written by another build of the generator;
# in the program folder only files that are missing are added (the first start writes System/, the
# sample account and its cache), never a file the user has.
"$BIN/SampleData" --server "$SERVER_ROOT" --program "$BIN" >/dev/null

SERVER_LOG="$(mktemp)"
SERVER_PID=""
stop_server() {
  if [ -n "$SERVER_PID" ] && kill -0 "$SERVER_PID" 2>/dev/null; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  rm -f "$SERVER_LOG"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

"$BIN/DataServer" --root "$SERVER_ROOT" --host 127.0.0.1 --port 0 --users "$SERVER_ROOT/Login/users.txt" \
  >"$SERVER_LOG" 2>&1 &
SERVER_PID=$!

HOST=""
for _ in $(seq 1 200); do
  HOST="$(sed -n 's|^listening on \(http://127\.0\.0\.1:[0-9][0-9]*\)$|\1|p' "$SERVER_LOG" | head -n 1)"
  [ -n "$HOST" ] && break
  if ! kill -0 "$SERVER_PID" 2>/dev/null; then
    echo "The data server did not start:" >&2
    cat "$SERVER_LOG" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$HOST" ]; then
  echo "The data server did not report its address in time." >&2
  exit 1
fi

# The server's port changes every run: only [Server] Host and WebHost of config.ini are set; every
# other line (the proxy settings, say) stays as the user left it.
[ -f "$BIN/System/config.ini" ] || { mkdir -p "$BIN/System"; printf '[Proxy]\nProxyActive=0\n' >"$BIN/System/config.ini"; }
"$BIN/IniSet" "$BIN/System/config.ini" Server "Host=$HOST" "WebHost=$HOST"

echo "Data server: $HOST (sample data in $SERVER_ROOT)"
echo "Data server login: user sample, password sample123"
echo "Sample account in the account book: 示例帐户, password 123456"
"$BIN/Olvenar" "$@"
