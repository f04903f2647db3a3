#!/usr/bin/env bash
# Drives the real program in a real X window under Xvfb, as a person would:
# starts it with toolkit options on its command line (which it ignores: the
# window still comes up on this display, laid out left to right), types into a field, picks a level, presses РАСЧЕТ, copies the report out of
# the report box, provokes a conversion error and dismisses its box, then
# closes the program through its menu and expects exit status 0.
#   end_to_end.sh path/to/vendrel path/to/vendrel-calc
set -euo pipefail

app=$1
calc=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/xvfb-session.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

start_xvfb
"$app" -platform offscreen -reverse &
app_pid=$!
trap 'kill $app_pid 2>/dev/null || true; stop_xvfb' EXIT

main=$(wait_for_window "$VENDREL_MAIN_WINDOW_CAPTION")
echo "window up: $main"
# Had -reverse been taken, the window would be mirrored and the clicks below,
# at the designed positions, would miss their controls.

# Positions in the main window (menu bar on top, the orb tab showing).
edit2=(278 116)
level7=(48 253)
button2=(274 218)
memo1=(180 380)
menu_exit=(25 8)
menu_close=(60 30)

# The count field: clear it and type "3a-2"; the filter keeps "32".
click "$main" "${edit2[@]}"
xdotool key --delay 30 End BackSpace BackSpace BackSpace
xdotool type --delay 30 "3a-2"
click "$main" "${level7[@]}"
click "$main" "${button2[@]}"

# Copies the report out of the memo. A sentinel goes on the clipboard first,
# so that a memo with nothing to copy cannot pass for the last copy.
read_report() {
  local sentinel="sentinel $RANDOM$RANDOM"
  printf '%s' "$sentinel" | xclip -selection clipboard
  click "$main" "${memo1[@]}"
  xdotool key --delay 50 ctrl+a ctrl+c
  sleep 0.2
  local copied
  copied=$(xclip -o -selection clipboard)
  [ "$copied" != "$sentinel" ] || fail "nothing was copied from the report box"
  printf '%s\n' "$copied"
}

report=$(read_report)
expected=$("$calc" orb --price 1000 --count 32 --level 7)
[ "$report" = "$expected" ] || fail "report differs:
$report
--- expected ---
$expected"
grep -qx "Общая стоимость = 6880000" <<<"$report" || fail "no total line"
echo "ok: the level-7 report for 32 orbs"

# An emptied count field: the error box, then the report is still there.
click "$main" "${edit2[@]}"
xdotool key --delay 30 End BackSpace BackSpace BackSpace
click "$main" "${button2[@]}"
box=$(wait_for_window "Vendrel v1.0 by Tolvek")
echo "ok: error box shown"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do
  find_window "Vendrel v1.0 by Tolvek" >/dev/null || break
  sleep 0.1
done
find_window "Vendrel v1.0 by Tolvek" >/dev/null && fail "error box still open"
[ "$(read_report)" = "$expected" ] || fail "the report changed after the failed conversion"
echo "ok: the report survived the conversion error"

# Выход → Закрыть программу.
click "$main" "${menu_exit[@]}"
sleep 0.3
click "$main" "${menu_close[@]}"
status=0
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
wait "$app_pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: closed through the menu with status 0"
echo "1 passed, 0 failed"
