# Helpers for driving the program in a real X server under Xvfb; sourced by
# the screenshot script and the end-to-end test.

start_xvfb() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
  fi
  # Xvfb picks a free display itself and writes its number to the file, so
  # sessions started side by side never share a display. Without -noreset
  # the server resets whenever its last client leaves (the readiness probe
  # below, say), and a program connecting during the reset is refused.
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number=""
  for _ in $(seq 100); do
    if [ -z "$number" ] && [ -s "$number_file" ]; then
      number=$(tr -d '[:space:]' <"$number_file")
      export DISPLAY=":$number"
      unset QT_QPA_PLATFORM
    fi
    if [ -n "$number" ] && xdpyinfo >/dev/null 2>&1; then
      rm -f "$number_file"
      return 0
    fi
    sleep 0.1
  done
  rm -f "$number_file"
  echo "Xvfb did not start" >&2
  return 1
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}

# Prints the id of the first visible window whose title is exactly $1, at
# one look; fails if there is none.
find_window() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
  [ -n "$id" ] && echo "$id"
}

# As find_window, waiting up to 10 s for the window to be shown.
wait_for_window() {
  local id
  for _ in $(seq 100); do
    id=$(find_window "$1" || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window titled '$1'" >&2
  return 1
}

# Clicks the left button at x, y of a window.
click() {
  xdotool mousemove --sync --window "$1" "$2" "$3" click 1
  sleep 0.15
}
