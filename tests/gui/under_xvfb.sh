#!/usr/bin/env bash
# Runs a window test on a real X server (Xvfb, 1024 x 768) instead of the
# offscreen platform.
#   under_xvfb.sh path/to/test [arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/xvfb-session.sh"
start_xvfb
trap stop_xvfb EXIT
QT_QPA_PLATFORM=xcb "$@"
