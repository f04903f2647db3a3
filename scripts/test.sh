#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once in an
# optimised build whose warnings are errors, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets for a bounded time, then
# the web edition in headless Chromium, and last the static checks
# (clang-format, clang-tidy, cppcheck).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test

export QT_QPA_PLATFORM=offscreen
for preset in ci asan fuzz; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== web"
bash scripts/build-web.sh
VENDREL_CALC="$PWD/build/ci/src/driver/vendrel-calc" node --test web/tests/

bash scripts/static-checks.sh build/ci build/fuzz
