#!/usr/bin/env bash
# Takes the README's screenshots in a real X window under Xvfb: both
# calculator tabs after a calculation, and the About window.
#   scripts/screenshots.sh [path/to/vendrel] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."

app=${1:-build/ci/src/app/vendrel}
out=${2:-docs/screenshots}
mkdir -p "$out"

source scripts/xvfb-session.sh
start_xvfb
"$app" >/dev/null 2>&1 &
app_pid=$!
trap 'kill $app_pid 2>/dev/null || true; stop_xvfb' EXIT

main=$(wait_for_window "Vendrel v1.11")

# Orb tab: level 7, then РАСЧЕТ.
click "$main" 48 253
click "$main" 274 218
sleep 0.5
import -window "$main" "$out/orb-tab.png"

# Stone tab: level 12, then РАСЧЕТ.
click "$main" 150 30
sleep 0.3
click "$main" 128 234
click "$main" 245 206
sleep 0.5
import -window "$main" "$out/stone-tab.png"

# Third tab.
click "$main" 250 30
sleep 0.3
import -window "$main" "$out/third-tab.png"

# About window from the menu.
click "$main" 92 8
about=$(wait_for_window "О программе")
sleep 0.5
import -window "$about" "$out/about.png"
echo "screenshots in $out"
