#!/usr/bin/env bash
# Start-up time (launch until the main window is mapped) and peak memory of
# vendrel against the floor window, side by side in one Xvfb, runs taken
# alternately; prints the medians and the ratios.
#   bench/startup/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/release}
runs=${2:-21}
probe="$build/bench/startup_probe"
settle_ms=500

source scripts/xvfb-session.sh
start_xvfb
trap stop_xvfb EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >/tmp/vendrel-startup-app
: >/tmp/vendrel-startup-floor
for _ in $(seq "$runs"); do
  "$probe" "$settle_ms" "$build/src/app/vendrel" >>/tmp/vendrel-startup-app
  "$probe" "$settle_ms" "$build/bench/vendrel_floor_window" >>/tmp/vendrel-startup-floor
done

app_ms=$(cut -d' ' -f1 /tmp/vendrel-startup-app | median)
app_kib=$(cut -d' ' -f2 /tmp/vendrel-startup-app | median)
floor_ms=$(cut -d' ' -f1 /tmp/vendrel-startup-floor | median)
floor_kib=$(cut -d' ' -f2 /tmp/vendrel-startup-floor | median)

printf '%-14s %12s %14s\n' "" "mapped (ms)" "peak RSS (KiB)"
printf '%-14s %12s %14s\n' "vendrel" "$app_ms" "$app_kib"
printf '%-14s %12s %14s\n' "floor window" "$floor_ms" "$floor_kib"
awk -v a="$app_ms" -v f="$floor_ms" -v am="$app_kib" -v fm="$floor_kib" \
  'BEGIN { printf "%-14s %12.2f %14.2f\n", "ratio", a / f, am / fm }'
echo "($runs runs each, medians)"
