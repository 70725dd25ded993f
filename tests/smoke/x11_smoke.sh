#!/usr/bin/env bash
# The X11 smoke tests on a virtual X server of their own: a window with children takes Russian text,
# a click and the wheel, and the screen is compared with the window's pixels at key points; text
# goes through the desktop's clipboard both ways; a popup bypasses the desktop and is cut to its
# region; moves and the close button of the desktop reach the window manager.
# Usage: tests/smoke/x11_smoke.sh [build-folder]   (default: $BUILD_DIR, else build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
exec "$root/tests/smoke/run_smoke.sh" "x11 smoke" "$build/tests/test_platform_user" X11Smoke X11_SMOKE "$build"
