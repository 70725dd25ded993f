#!/usr/bin/env bash
# The X11 smoke tests on a virtual X server of their own: a window with children takes Russian text,
# a click and the wheel, and the screen is compared with the window's pixels at key points; text
# goes through the desktop's clipboard both ways; a popup bypasses the desktop and is cut to its
# region; moves and the close button of the desktop reach the window manager.
# Usage: tests/smoke/x11_smoke.sh [build-folder]   (default: $BUILD_DIR, else build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
program="$build/tests/test_platform_user"
if [ ! -x "$program" ]; then
    echo "x11 smoke: $program is not built" >&2
    exit 1
fi
command -v xvfb-run >/dev/null 2>&1 || { echo "x11 smoke: xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 1; }

screenshot="$build/x11_smoke.png"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# -a picks a free display number, so parallel runs do not collide. -noreset: the server would
# otherwise reset whenever the last client leaves, between two tests, and refuse the next one.
if ! X11_SMOKE=1 X11_SMOKE_SCREENSHOT="$screenshot" \
    xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    "$program" --gtest_filter='X11Smoke.*' >"$log" 2>&1; then
    cat "$log"
    echo "x11 smoke: FAILED" >&2
    exit 1
fi
# A skipped or filtered-out test passes silently; the smoke run must have run it.
if ! grep -q '^\[  PASSED  \] [1-9][0-9]* test' "$log" || grep -q '^\[  SKIPPED \]' "$log"; then
    cat "$log"
    echo "x11 smoke: the test did not run" >&2
    exit 1
fi
echo "x11 smoke: passed; screenshot in $screenshot"
