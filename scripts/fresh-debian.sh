#!/usr/bin/env bash
# Runs one of the README's commands as a newcomer would: in a fresh Debian 12
# made with debootstrap (git installed to clone), as root in a clean
# environment, on a clone of this checkout's HEAD. Needs root and debootstrap.
# Each run starts from a new system in DIR (default build/fresh-debian).
#   scripts/fresh-debian.sh [--dir DIR] COMMAND...   e.g. ./scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

dir="$PWD/build/fresh-debian"
if [ "${1:-}" = --dir ]; then
  dir="$(realpath -m "$2")"
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--dir DIR] COMMAND..." >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null; then
  echo "fresh-debian.sh: needs root and debootstrap (apt-get install debootstrap)" >&2
  exit 2
fi

mirror=http://deb.debian.org/debian
root="$dir/root"
unmount() {
  for m in tmp/.X11-unix src dev sys proc; do
    if mountpoint -q "$root/$m"; then umount -R -l "$root/$m"; fi
  done
}
trap unmount EXIT
unmount
rm -rf "$root"
mkdir -p "$root"
debootstrap --include=git,ca-certificates bookworm "$root" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
  { tail -n 20 "$dir/debootstrap.log" >&2; exit 1; }
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Certificate authorities this machine adds to Debian's (a network that
# inspects TLS has one) are the new system's too.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >/dev/null 2>&1
fi
mkdir -p "$root/src"
mount -t proc proc "$root/proc"
# The host's own mounts, kept from seeing what happens beneath them.
for m in sys dev; do
  mount --rbind "/$m" "$root/$m"
  mount --make-rslave "$root/$m"
done
mount --bind -o ro "$PWD" "$root/src"
# The X display this is run on, if any, for a command that opens a window.
display=()
if [ -n "${DISPLAY:-}" ] && [ -d /tmp/.X11-unix ]; then
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  display=("DISPLAY=$DISPLAY")
fi

chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 "${display[@]}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'git config --global --add safe.directory "*" &&
    git clone -q /src /root/vendrel && cd /root/vendrel && exec "$@"' fresh-debian "$@"
