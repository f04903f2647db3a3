#!/usr/bin/env bash
# Builds the web edition into build/web/site: the calculation library compiled
# to WebAssembly and the bundled page (the build installs the page's tools from
# the lock file when they are missing or stale).
# Expects what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check-node.sh

# Debian's emcc finds its JavaScript modules (acorn) here whichever node runs it.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web
