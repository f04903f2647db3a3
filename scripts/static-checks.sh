#!/usr/bin/env bash
# Static analysis of the project's own code: the library's include
# directions, clang-format, clang-tidy and cppcheck, all of which must be
# clean.
#   scripts/static-checks.sh [BUILD_DIR] [FUZZ_BUILD_DIR]
# The build folders provide compile_commands.json (the ci and fuzz presets).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/ci}
fuzz_build=${2:-build/fuzz}

echo "== scripts"
# The README's commands run the scripts directly: each must be executable in git.
not_executable=$(git ls-files -s scripts .ci | awk '$1 != "100755" { print $4 }')
if [ -n "$not_executable" ]; then
  echo "not executable in git (git update-index --chmod=+x FILE):" >&2
  echo "$not_executable" >&2
  exit 1
fi

echo "== layers"
bash scripts/check-layers.sh

echo "== clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== clang-tidy"
# clang-tidy counts the warnings it suppressed in system headers on standard
# error; that is shown only when it fails.
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
tidy() {
  "$@" 2>"$tidy_log" || { grep -v 'warnings generated' "$tidy_log" >&2; return 1; }
}
tidy xargs -P2 -n4 clang-tidy -p "$build" --quiet < <(git ls-files '*.cpp' | grep -v -e '^fuzz/' -e '^web/')
if [ -f "$fuzz_build/compile_commands.json" ]; then
  tidy xargs clang-tidy -p "$fuzz_build" --quiet < <(git ls-files 'fuzz/*.cpp')
fi

echo "== cppcheck"
cppcheck --project="$build/compile_commands.json" -j2 -q \
  --enable=warning,performance,portability,style --library=qt --library=googletest \
  --inline-suppr --error-exitcode=1 \
  --suppress=missingIncludeSystem --suppress=missingInclude --suppress='*:build/*' --suppress='*:*/build/*' \
  --suppress=useStlAlgorithm --suppress=constParameterCallback

echo "static checks clean"
