#!/usr/bin/env bash
# Installs the Debian 12 packages that Vendrel needs for one purpose, or for
# every purpose when none is named:
#   run      building and starting the desktop program (scripts/run.sh)
#   web      building and serving the web edition (scripts/serve-web.sh)
#   package  building the desktop program's Debian package (cpack)
#   test     building and running every test, the benchmarks and the checks
# Only packages that are missing are installed; runs as root or through sudo.
#   scripts/install-deps.sh [run|web|package|test]
set -euo pipefail

purpose="${1:-test}"
# Every build: the build tools and the header-only JSON library.
common=(cmake ninja-build pkg-config nlohmann-json3-dev)
# The desktop program and the command-line driver, and fonts metrically
# close to the classic 8 pt dialog font.
desktop=(g++ qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev libcli11-dev
  fonts-liberation fontconfig)
# The web edition: the C++ library compiled to WebAssembly (emcc runs its
# optimizer on node, with acorn); the page's build tools come from npm.
web=(emscripten node-acorn nodejs)
# The Debian package: its library dependencies are read off the programs.
packaging=(dpkg-dev file)
testing=(
  # fuzzing (libFuzzer) and static analysis
  clang libclang-rt-14-dev clang-tidy clang-format cppcheck
  # the test and benchmark libraries (GoogleTest's sources too, built to
  # WebAssembly for the library's tests there)
  libgtest-dev libgmock-dev googletest libbenchmark-dev libx11-dev libxtst-dev
  # the exact integer-programming solver that second-checks the planner in the
  # tests, and the multiprecision library that second-checks its exact integers
  libz3-dev libboost-dev
  # headless and end-to-end GUI testing, screenshots
  xvfb xauth xdotool xclip x11-utils imagemagick
  # the planner's end-to-end test: the accessibility bus, read from Python
  dbus at-spi2-core python3-pyatspi
  # checking the installed files and the Debian package
  desktop-file-utils appstream lintian
  # the web edition's browser tests, on Debian 12's own Node.js
  # (scripts/debian-node.sh), whose built-in modules these are
  chromium node-cjs-module-lexer node-undici
)
case "$purpose" in
  run) packages=("${common[@]}" "${desktop[@]}") ;;
  web) packages=("${common[@]}" "${web[@]}") ;;
  package) packages=("${common[@]}" "${desktop[@]}" "${packaging[@]}") ;;
  test) packages=("${common[@]}" "${desktop[@]}" "${web[@]}" "${packaging[@]}" "${testing[@]}") ;;
  *) echo "usage: $0 [run|web|package|test]" >&2; exit 2 ;;
esac
# npm comes with some builds of nodejs and as a package of its own with
# Debian's.
if { [ "$purpose" = web ] || [ "$purpose" = test ]; } && ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing ${#missing[@]} packages and what they need: ${missing[*]}"
# apt's progress goes to a log, shown only when the install fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${sudo[@]}" apt-get update -qq &&
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps.sh: the packages could not be installed (above: what apt said)" >&2
  exit 1
fi
echo "Installed $(grep -c '^Setting up ' "$log" || true) packages"
