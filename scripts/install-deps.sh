#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Vendrel need.
# Only packages that are missing are installed; runs as root or through sudo.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config
  # fuzzing (libFuzzer) and static analysis
  clang libclang-rt-14-dev clang-tidy clang-format cppcheck
  # libraries
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libboost-dev nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev
  # the exact integer-programming solver that second-checks the planner in the tests
  libz3-dev
  # fonts metrically close to the classic 8 pt dialog font
  fonts-liberation fontconfig
  # headless and end-to-end GUI testing, screenshots
  xvfb xauth xdotool xclip x11-utils imagemagick
  # the planner's end-to-end test: the accessibility bus, read from Python
  dbus at-spi2-core python3-pyatspi
  # checking the installed files and the Debian package
  desktop-file-utils appstream lintian dpkg-dev file
  # the web edition: the C++ library compiled to WebAssembly (emcc runs its
  # optimizer on node, with acorn), and Chromium for its browser tests
  emscripten node-acorn nodejs chromium
)
# npm comes with some builds of nodejs and as a package of its own with
# Debian's.
if ! command -v npm >/dev/null 2>&1; then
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
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
