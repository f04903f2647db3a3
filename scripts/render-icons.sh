#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG source (needs librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" vendrel.svg -o "vendrel-$size.png"
done
