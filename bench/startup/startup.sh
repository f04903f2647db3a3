#!/usr/bin/env bash
# Start-up of vendrel against the floor window, as a player waits for it:
# launch until the X server maps the program's own window (its MapNotify),
# and peak memory, the two programs taken in turn in one Xvfb, medians and
# ratios. The floor is as large as vendrel's window. Each vendrel run then
# opens the planner from the menu, timed from the click until its window is
# mapped.
#   bench/startup/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/bench}
runs=${2:-21}
probe="$build/bench/startup_probe"
settle_ms=500
# "Планировщик" in the main window's menu bar.
planner_menu=(160 8)

source scripts/xvfb-session.sh
start_xvfb
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
app_runs=$(mktemp)
floor_runs=$(mktemp)
trap 'stop_xvfb; rm -rf "$config" "$app_runs" "$floor_runs"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One run first for the window's size, which the floor then takes.
read -r _ _ width height < <("$probe" "$settle_ms" "$build/src/app/vendrel")
for _ in $(seq "$runs"); do
  "$probe" "$settle_ms" --click "${planner_menu[@]}" "$build/src/app/vendrel" >>"$app_runs"
  "$probe" "$settle_ms" "$build/bench/vendrel_floor_window" "$width" "$height" >>"$floor_runs"
done

app_ms=$(cut -d' ' -f1 "$app_runs" | median)
app_kib=$(cut -d' ' -f2 "$app_runs" | median)
planner_ms=$(cut -d' ' -f5 "$app_runs" | median)
floor_ms=$(cut -d' ' -f1 "$floor_runs" | median)
floor_kib=$(cut -d' ' -f2 "$floor_runs" | median)
floor_size=$(head -1 "$floor_runs" | cut -d' ' -f3,4)

printf '%-14s %12s %14s\n' "" "mapped (ms)" "peak RSS (KiB)"
printf '%-14s %12s %14s\n' "vendrel" "$app_ms" "$app_kib"
printf '%-14s %12s %14s\n' "floor window" "$floor_ms" "$floor_kib"
awk -v a="$app_ms" -v f="$floor_ms" -v am="$app_kib" -v fm="$floor_kib" \
  'BEGIN { printf "%-14s %12.3f %14.3f\n", "ratio", a / f, am / fm }'
echo "planner window, first open from the menu: $planner_ms ms"
echo "($runs runs each, medians; windows ${width}x${height} and ${floor_size/ /x})"
