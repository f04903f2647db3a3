#!/usr/bin/env bash
# The planner window of the real program in a real X window under Xvfb,
# driven over the accessibility bus as a screen reader would (planner_e2e.py),
# with settings of its own in a fresh folder.
#   planner_end_to_end.sh path/to/vendrel path/to/vendrel-calc
set -euo pipefail

app=$1
calc=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${VENDREL_A11Y_BUS:-}" ]; then
  # A private session bus, with the accessibility bus started on it.
  exec dbus-run-session -- env VENDREL_A11Y_BUS=1 bash "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_pid=$!

source "$here/../../scripts/xvfb-session.sh"
config=$(mktemp -d)
trap 'kill $bus_pid 2>/dev/null || true; stop_xvfb; rm -rf "$config"' EXIT
start_xvfb

# Qt offers its widgets to the accessibility bus only when asked to.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_CONFIG_HOME=$config
# Debian's Python, which has the AT-SPI bindings.
/usr/bin/python3 "$here/planner_e2e.py" "$app" "$calc"
