#!/usr/bin/env bash
# The forms smoke test on a virtual X server of its own: a form with child controls takes Russian
# text and a click, and the screen's key pixels are compared with what the controls paint.
# Usage: tests/smoke/forms_smoke.sh [build-folder]   (default: $BUILD_DIR, else build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
program="$build/tests/test_platform_forms"
if [ ! -x "$program" ]; then
    echo "forms smoke: $program is not built" >&2
    exit 1
fi
command -v xvfb-run >/dev/null 2>&1 || { echo "forms smoke: xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 1; }

screenshot="$build/forms_smoke.png"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! FORMS_SMOKE=1 FORMS_SMOKE_SCREENSHOT="$screenshot" \
    xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    "$program" --gtest_filter='FormsSmoke.*' >"$log" 2>&1; then
    cat "$log"
    echo "forms smoke: FAILED" >&2
    exit 1
fi
# A skipped or filtered-out test passes silently; the smoke run must have run it.
if ! grep -q '^\[  PASSED  \] [1-9][0-9]* test' "$log" || grep -q '^\[  SKIPPED \]' "$log"; then
    cat "$log"
    echo "forms smoke: the test did not run" >&2
    exit 1
fi
echo "forms smoke: passed; screenshot in $screenshot"
