#!/usr/bin/env bash
# Installs what is missing, builds the web edition and serves it on
# localhost; prints the address to open. Ctrl+C stops it.
#   scripts/serve-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build-web.sh
exec node web/serve.mjs build/web/site "${1:-8080}"
