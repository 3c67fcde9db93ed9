#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite against the local sample data server.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
tirrowan_install_missing
tirrowan_configure_and_build build
echo "Built into build/bin:"
ls build/bin
