#!/usr/bin/env bash
# Fails at once, in one line, when the Node.js on the path is older than the
# one the web edition's tools need (the "engines" field of web/package.json).
#   scripts/check-node.sh [NODE]
set -euo pipefail
cd "$(dirname "$0")/.."

node="${1:-node}"
needed=$(sed -n 's/^ *"node": *">=\([0-9.]*\)".*/\1/p' web/package.json)
if [ -z "$needed" ]; then
  echo "check-node.sh: web/package.json names no Node.js version" >&2
  exit 2
fi
if ! have=$("$node" --version 2>/dev/null); then
  echo "Node.js is missing: the web edition needs Node.js $needed or newer (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
have="${have#v}"
if [ "$(printf '%s\n%s\n' "$needed" "$have" | sort -V | head -n1)" != "$needed" ]; then
  echo "Node.js $have is here; the web edition's tools need Node.js $needed or newer (web/package.json)" >&2
  exit 1
fi
