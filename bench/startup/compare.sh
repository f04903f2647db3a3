#!/usr/bin/env bash
# Start-up of several builds of vendrel side by side with the floor window,
# for telling a change from the machine's swings: the programs taken in turn
# in one Xvfb, and for each the median and the mean of the middle half of
# the launches (map time), its median peak memory, and both against the
# floor. With PIN=1 the X server and the programs run on cores of their own
# (taskset), which steadies the figures; a player's start is not pinned, so
# startup.sh stays the measure of a start as a player sees it.
#   PIN=1 bench/startup/compare.sh RUNS PROGRAM [PROGRAM...]
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ $# -lt 2 ]; then
  echo "usage: [PIN=1] bench/startup/compare.sh RUNS PROGRAM [PROGRAM...]" >&2
  exit 2
fi
runs=$1
shift
build=${BUILD:-build/bench}
probe="$build/bench/startup_probe"
floor="$build/bench/vendrel_floor_window"
settle_ms=500

source scripts/xvfb-session.sh
start_xvfb
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
out=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$config" "$out"' EXIT

launch=()
if [ "${PIN:-0}" = 1 ]; then
  taskset -a -p -c 2 "$XVFB_PID" >/dev/null
  launch=(taskset -c 4-7)
fi

# The floor takes the size of the first program's window.
read -r _ _ width height < <("${launch[@]}" "$probe" "$settle_ms" "$1")
for _ in $(seq "$runs"); do
  index=0
  for program in "$@"; do
    index=$((index + 1))
    "${launch[@]}" "$probe" "$settle_ms" "$program" >>"$out/$index"
  done
  "${launch[@]}" "$probe" "$settle_ms" "$floor" "$width" "$height" >>"$out/floor"
done

# Median and mean of the middle half of column $2 of file $1.
summary() {
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 }
    END { lo = int(NR / 4) + 1; hi = NR - int(NR / 4); s = 0
          for (i = lo; i <= hi; i++) s += v[i]
          printf "%s %.2f\n", v[int((NR + 1) / 2)], s / (hi - lo + 1) }'
}

read -r floor_ms floor_mid < <(summary "$out/floor" 1)
read -r floor_kib _ < <(summary "$out/floor" 2)
printf '%-32s %8s %8s %9s %7s %7s %7s\n' "" "median" "middle" "peak KiB" "ratio" "middle" "memory"
printf '%-32s %8s %8s %9s\n' "floor window" "$floor_ms" "$floor_mid" "$floor_kib"
index=0
for program in "$@"; do
  index=$((index + 1))
  read -r ms mid < <(summary "$out/$index" 1)
  read -r kib _ < <(summary "$out/$index" 2)
  awk -v n="$program" -v m="$ms" -v t="$mid" -v k="$kib" -v fm="$floor_ms" -v ft="$floor_mid" -v fk="$floor_kib" \
    'BEGIN { printf "%-32s %8s %8s %9s %7.3f %7.3f %7.3f\n", n, m, t, k, m / fm, t / ft, k / fk }'
done
echo "($runs runs each, in turn$([ "${PIN:-0}" = 1 ] && echo ', pinned'))"
