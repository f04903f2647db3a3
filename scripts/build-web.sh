#!/usr/bin/env bash
# Builds the web edition into build/web/site: the page's tools from the lock
# file, the calculation library compiled to WebAssembly, the bundled page.
# Expects what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's emcc finds its JavaScript modules (acorn) here whichever node runs it.
export NODE_PATH=/usr/share/nodejs
npm ci --prefix web --ignore-scripts --no-audit --no-fund --loglevel=error
cmake --preset web >/dev/null
cmake --build --preset web
