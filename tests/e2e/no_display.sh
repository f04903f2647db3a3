#!/usr/bin/env bash
# With no display to open, the program says so in one line on standard error
# and ends with status 1, instead of the toolkit's lines and a core dump.
#   no_display.sh path/to/vendrel
set -uo pipefail
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>"$err" >/dev/null
status=$?
if [ "$status" -ne 1 ]; then
  echo "FAIL: status $status, expected 1" >&2
  cat "$err" >&2
  exit 1
fi
if [ "$(wc -l <"$err")" -ne 1 ] || ! grep -q '^vendrel: no display can be opened' "$err"; then
  echo "FAIL: expected one line saying no display can be opened, got:" >&2
  cat "$err" >&2
  exit 1
fi
echo "ok: $(cat "$err")"
