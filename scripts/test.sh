#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once in an
# optimised build whose warnings are errors, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, the plans on two threads under ThreadSanitizer,
# the fuzz targets for a bounded time, the library's tests in WebAssembly,
# the web edition in headless Chromium on Debian 12's own Node.js, and last
# the static checks (the library's include directions, clang-format,
# clang-tidy, cppcheck). A Node.js too old for the web edition's tools is
# said before anything is built.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
bash scripts/check-node.sh

export QT_QPA_PLATFORM=offscreen
for preset in ci asan tsan fuzz; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" --parallel "$(nproc)"
done

echo "== web"
bash scripts/build-web.sh
# The library's arithmetic and solver tests, built to WebAssembly, on node.
cmake --preset wasm-tests
cmake --build --preset wasm-tests
ctest --preset wasm-tests
node=$(bash scripts/debian-node.sh)
bash scripts/check-node.sh "$node"
echo "on Node.js $("$node" --version)"
VENDREL_CALC="$PWD/build/ci/src/driver/vendrel-calc" "$node" --test web/tests/

bash scripts/static-checks.sh build/ci build/fuzz
