#!/usr/bin/env bash
# Checks that the calculation library's layers include only downward: each
# file of src/LAYER includes headers of LAYER itself and of the layers it may
# use, never of a layer above or beside it, nor of a front end.
#   scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# Each layer and the layers below it that it may use (docs/development.md).
declare -A uses=(
  [numbers]=""
  [items]="numbers"
  [calculators]="numbers items"
  [solver]="numbers items"
  [planner]="numbers items solver"
  [plantext]="numbers items solver planner"
)
status=0
for layer in "${!uses[@]}"; do
  allowed=" $layer ${uses[$layer]} "
  while IFS=: read -r file line include; do
    used=$(sed -n 's|.*"vendrel/\([a-z_]*\)/.*|\1|p' <<<"$include")
    if [ -n "$used" ] && [[ "$allowed" != *" $used "* ]]; then
      echo "$file:$line: the $layer layer includes the $used layer's $include" >&2
      status=1
    fi
  done < <(git grep -n -E '^#include "vendrel/' -- "src/$layer")
done
# A private header of one layer is not reached from another by a relative path.
if git grep -n -E '^#include "\.\./' -- src/numbers src/items src/calculators src/solver src/planner src/plantext >&2; then
  status=1
fi
# No circle of includes among the library's files: the headers named by
# their public path (vendrel/LAYER/X.h) or beside the including file.
python3 - <<'CYCLES' || status=1
import pathlib, re, sys
layers = ["numbers", "items", "calculators", "solver", "planner", "plantext"]
files = [f for layer in layers for f in pathlib.Path("src", layer).rglob("*") if f.suffix in (".h", ".cpp")]
def resolve(including, name):
    for candidate in [including.parent / name] + [pathlib.Path("src", name.split("/")[1], "include", name)
                                                  for _ in [0] if name.startswith("vendrel/")]:
        if candidate in files:
            return candidate
    return None
graph = {f: [t for t in (resolve(f, n) for n in re.findall(r'^#include "([^"]+)"', f.read_text(), re.M)) if t]
         for f in files}
state = {}
def visit(node, path):
    state[node] = "open"
    for nxt in graph[node]:
        if state.get(nxt) == "open":
            sys.exit("include circle: " + " -> ".join(map(str, path[path.index(nxt):] + [nxt])))
        if nxt not in state:
            visit(nxt, path + [nxt])
    state[node] = "done"
for f in files:
    if f not in state:
        visit(f, [f])
CYCLES
[ "$status" -eq 0 ] && echo "layers include downward only, without circles"
exit "$status"
