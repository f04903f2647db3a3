#!/usr/bin/env bash
# Installs what is missing, builds the web edition and serves it on
# localhost (or on HOST: 0.0.0.0 for every address of this machine); prints
# the address to open. Ctrl+C stops it.
#   scripts/serve-web.sh [PORT [HOST]]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web
bash scripts/build-web.sh
exec node web/serve.mjs build/web/site "${1:-8080}" "${2:-127.0.0.1}"
