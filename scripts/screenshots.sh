#!/usr/bin/env bash
# Takes the README's screenshots in a real X window under Xvfb: both
# calculator tabs after a calculation, the About window, and the planner's
# window with an order and with a budget.
#   scripts/screenshots.sh [path/to/vendrel] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."

app=${1:-build/ci/src/app/vendrel}
out=${2:-docs/screenshots}
# The main window's caption, as the program's build has it.
caption=$(sed -n 's/^VENDREL_MAIN_WINDOW_CAPTION:INTERNAL=//p' "$(dirname "$app")/../../CMakeCache.txt")
mkdir -p "$out"

source scripts/xvfb-session.sh
start_xvfb
# The program keeps the planner's values in settings of this run's own.
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
"$app" >/dev/null 2>&1 &
app_pid=$!
trap 'kill $app_pid 2>/dev/null || true; stop_xvfb; rm -rf "$config"' EXIT

main=$(wait_for_window "$caption")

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
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

# The planner, from the menu, with the values a player left in it last time.
# Per level (1 to 12) the settings hold one text each, empty for none.
planner_shot() {
  local file=$1
  mkdir -p "$config/Vendrel"
  cat >"$config/Vendrel/vendrel.ini"
  "$app" >/dev/null 2>&1 &
  app_pid=$!
  main=$(wait_for_window "$caption")
  click "$main" 160 8
  planner=$(wait_for_window "Планировщик")
  sleep 1
  import -window "$planner" "$out/$file"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
}

# An order of three level-7 orbs and one level-9, with owned items valued at
# their sale price.
planner_shot planner-order.png <<'INI'
[planner]
family=orb
orb\ordered=true
orb\valued=true
orb\wants=, , , , , , 3, , 1, , , 
orb\prices=1000, , , , 30000, , , , , , , 
orb\owned=, , 4, , , 1, , , , , , 
orb\sell=, , 5000, , , , , , , , , 
INI

# What a budget of 250 000 000 buys of level-10 stones.
planner_shot planner-budget.png <<'INI'
[planner]
family=stone
stone\level=10
stone\budget=250000000
stone\prices=530, , , , 60000, , , , , , , 
INI
echo "screenshots in $out"
