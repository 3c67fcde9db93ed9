#!/usr/bin/env bash
# set_server_host.sh CONFIG URL: sets [Server] Host and WebHost of a config.ini to URL and keeps
# every other line as it is (the proxy settings, say). The file is written whole to a temporary
# file beside it and renamed over the old one; a missing file is created.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: set_server_host.sh CONFIG URL" >&2; exit 2; }
CONFIG="$1"
HOST="$2"
DIR="$(dirname "$CONFIG")"
mkdir -p "$DIR"
TMP="$(mktemp "$CONFIG.XXXXXX")"
trap 'rm -f "$TMP"' EXIT
[ -f "$CONFIG" ] || : >"$CONFIG"
awk -v host="$HOST" '
  function emit() { if (!done) { print "Host=" host; print "WebHost=" host; done = 1 } }
  /^[ \t]*\[/ { if (inServer) emit(); inServer = ($0 ~ /^[ \t]*\[[Ss]erver\][ \t\r]*$/); if (inServer) seen = 1; print; next }
  inServer && /^[ \t]*(Host|WebHost)[ \t]*=/ { next }
  { print }
  END { if (inServer) emit(); else if (!seen) { print "[Server]"; emit() } }
' "$CONFIG" >"$TMP"
chmod 0644 "$TMP"
mv -f "$TMP" "$CONFIG"
trap - EXIT
