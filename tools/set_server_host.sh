#!/usr/bin/env bash
# set_server_host.sh CONFIG URL: sets [Server] Host and WebHost of a config.ini to URL and keeps
# every other line as it is (the proxy settings, say). Section and keys are found whatever their
# letter case, as the suite's ini reader finds them, so exactly one Host= and one WebHost= remain.
# The file is written whole to a temporary file beside it (0600: it can hold the proxy password)
# and renamed over the old one; a missing file is created.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: set_server_host.sh CONFIG URL" >&2; exit 2; }
CONFIG="$1"
HOST="$2"
DIR="$(dirname "$CONFIG")"
mkdir -p "$DIR"
TMP="$(umask 077; mktemp "$CONFIG.XXXXXX")"
trap 'rm -f "$TMP"' EXIT
[ -f "$CONFIG" ] || (umask 077; : >"$CONFIG")
awk -v host="$HOST" '
  function emit() { if (!done) { print "Host=" host; print "WebHost=" host; done = 1 } }
  /^[ \t]*\[/ { if (inServer) emit(); inServer = (tolower($0) ~ /^[ \t]*\[server\][ \t\r]*$/); if (inServer) seen = 1; print; next }
  inServer && tolower($0) ~ /^[ \t]*(host|webhost)[ \t]*=/ { next }
  { print }
  END { if (inServer) emit(); else if (!seen) { print "[Server]"; emit() } }
' "$CONFIG" >"$TMP"
chmod 0600 "$TMP"
mv -f "$TMP" "$CONFIG"
trap - EXIT
