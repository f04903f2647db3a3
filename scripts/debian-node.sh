#!/usr/bin/env bash
# Prints the path of a Node.js of Debian 12's own build, on which the web
# edition's tests run: a player's Debian has that one, while a machine may
# carry a newer Node.js from elsewhere, on which a tool that needs more than
# Debian's would pass unseen. Where the installed nodejs is another build,
# Debian's newest nodejs and libnode packages are unpacked into
# build/debian-node (its built-in modules come from /usr/share/nodejs, which
# scripts/install-deps.sh test installs).
#   scripts/debian-node.sh
set -euo pipefail
cd "$(dirname "$0")/.."

debian='Debian Javascript Maintainers'
if dpkg-query -W -f='${Maintainer}' nodejs 2>/dev/null | grep -q "^$debian"; then
  command -v node
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
if [ -z "$(apt-cache madison nodejs)" ]; then
  "${sudo[@]}" apt-get update -qq
fi
version=""
for v in $(apt-cache madison nodejs | awk '{print $3}'); do
  if apt-cache show "nodejs=$v" 2>/dev/null | grep -q "^Maintainer: $debian"; then
    version="$v"
    break # madison lists the newest first
  fi
done
if [ -z "$version" ]; then
  echo "debian-node.sh: Debian's archive offers no nodejs (run apt-get update)" >&2
  exit 1
fi

dir="$PWD/build/debian-node"
wrapper="$dir/node"
if [ ! -x "$wrapper" ] || [ "$(cat "$dir/version" 2>/dev/null)" != "$version" ]; then
  rm -rf "$dir"
  mkdir -p "$dir/debs"
  library=$(apt-cache show "nodejs=$version" | sed -n 's/^Depends:.*\(libnode[0-9]*\) (= .*/\1/p' | head -n1)
  (cd "$dir/debs" && apt-get download -qq "nodejs=$version" "$library=$version" 2>/dev/null)
  for deb in "$dir"/debs/*.deb; do
    dpkg-deb -x "$deb" "$dir/root"
  done
  libs=$(dirname "$(find "$dir/root" -name 'libnode.so.*' | head -n1)")
  cat >"$wrapper" <<WRAPPER
#!/bin/sh
LD_LIBRARY_PATH="$libs\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}" exec "$dir/root/usr/bin/node" "\$@"
WRAPPER
  chmod +x "$wrapper"
  echo "$version" >"$dir/version"
fi
echo "$wrapper"
