#!/usr/bin/env bash
# Runs one smoke test program on a virtual X server of its own and insists that its tests ran.
# Usage: tests/smoke/run_smoke.sh <label> <test program> <gtest suite> <switch variable> <build folder>
# The switch variable (set to 1) lets the tests run; <SWITCH>_SCREENSHOT names the screenshot.
set -euo pipefail
label=$1
program=$2
suite=$3
switch=$4
build=$5
if [ ! -x "$program" ]; then
    echo "$label: $program is not built" >&2
    exit 1
fi
command -v xvfb-run >/dev/null 2>&1 || { echo "$label: xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 1; }

screenshot="$build/${label// /_}.png"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# -a picks a free display number, so parallel runs do not collide. -noreset: the server would
# otherwise reset whenever the last client leaves, between two tests, and refuse the next one.
if ! env "$switch=1" "${switch}_SCREENSHOT=$screenshot" \
    xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    "$program" --gtest_filter="$suite.*" >"$log" 2>&1; then
    cat "$log"
    echo "$label: FAILED" >&2
    exit 1
fi
# A skipped or filtered-out test passes silently; the smoke run must have run it.
if ! grep -q '^\[  PASSED  \] [1-9][0-9]* test' "$log" || grep -q '^\[  SKIPPED \]' "$log"; then
    cat "$log"
    echo "$label: the test did not run" >&2
    exit 1
fi
echo "$label: passed; screenshot in $screenshot"
