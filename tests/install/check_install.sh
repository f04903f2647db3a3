#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there:
# the programs run, the desktop entry and the metainfo validate, the icon is
# 64 × 64 with alpha, and the installed window carries that icon.
#   check_install.sh BUILD_DIR
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
app_log=$(mktemp)
source "$here/../../scripts/xvfb-session.sh"
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$prefix" "$app_log"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
app_id=org.example.Vendrel
for file in \
  bin/vendrel bin/vendrel-calc \
  "share/applications/$app_id.desktop" \
  "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/64x64/apps/$app_id.png" \
  "share/icons/hicolor/scalable/apps/$app_id.svg" \
  share/man/man1/vendrel.1.gz share/man/man1/vendrel-calc.1.gz \
  share/doc/vendrel/copyright; do
  [ -e "$prefix/$file" ] || fail "missing $file"
done
echo "ok: every file installed"

[ "$("$prefix/bin/vendrel-calc" --version)" = "vendrel-calc $VENDREL_VERSION" ] || fail "vendrel-calc --version"
echo "ok: vendrel-calc runs"

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null
echo "ok: desktop entry and metainfo validate"

icon="$prefix/share/icons/hicolor/64x64/apps/$app_id.png"
[ "$(identify -format '%w %h %[channels]' "$icon")" = "64 64 srgba" ] || fail "icon is $(identify -format '%w x %h %[channels]' "$icon")"
echo "ok: icon 64 x 64 with alpha"

# Start the installed program the way the menu does, from the entry's Exec.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$app_id.desktop")
start_xvfb
PATH="$prefix/bin:$PATH" $exec_line >"$app_log" 2>&1 &
app_pid=$!
window=$(wait_for_window "$VENDREL_MAIN_WINDOW_CAPTION") || fail "no window; the program printed: $(cat "$app_log")"
# The window is looked up again on every try, for as long as the window
# itself may take to come: once, under the sanitisers on a loaded machine,
# no icon was seen within 2 s of the first look.
# grep counts rather than stopping at the first match: xprop writes the
# icon's pixels after that line, and a grep that leaves early kills it with
# SIGPIPE, which pipefail reports as a failure (about one look in sixty).
has_icon() {
  window=$(find_window "$VENDREL_MAIN_WINDOW_CAPTION") &&
    [ "$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -c "Icon (64 x 64)")" -gt 0 ]
}
icon_seen=false
for _ in $(seq 100); do
  if has_icon; then
    icon_seen=true
    break
  fi
  sleep 0.1
done
$icon_seen || fail "the window has no 64 x 64 icon"
echo "ok: the installed program starts from its desktop entry with its icon"
echo "1 passed, 0 failed"
