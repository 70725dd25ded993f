#!/usr/bin/env bash
# The random user over the whole program: scripts/monkey.sh [seconds] [seed]
# Runs it headless for the given time (60 s by default), then as long again on a virtual X server
# of its own with input through XTest, starting from the seed (a fresh one, printed, when none is
# given) after the seeds of earlier findings (tests/data/monkey/seeds.list). A failure is cut down
# to the shortest list of gestures that still fails and written, with the stack, to
# $MONKEY_OUT/<backend>/ (default <build>/monkey-findings); the script then exits with status 1.
# MONKEY_BACKENDS picks "headless", "x11" or both (the default); BUILD_DIR the build (build-test);
# MONKEY_CUT_SECONDS bounds the cutting down of one failure (600); MONKEY_FRESH_FAILS=0 lets only
# the listed seeds decide the status (what fresh seeds find is still written and printed).
# Replay a finding: <build>/tests/monkey/monkey replay <file>  (under xvfb-run for an x11 one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-test}
seconds=${1:-60}
seed=${2:-}
out=${MONKEY_OUT:-$build/monkey-findings}
backends=${MONKEY_BACKENDS:-headless x11}
program=$build/tests/monkey/monkey
[ -x "$program" ] || { echo "monkey: $program is not built" >&2; exit 1; }
options=(--seconds "$seconds" --seeds "$root/tests/data/monkey/seeds.list" --cut-seconds "${MONKEY_CUT_SECONDS:-600}"
         --fresh-fails "${MONKEY_FRESH_FAILS:-1}")
[ -n "$seed" ] && options+=(--seed "$seed")
# fontconfig keeps its caches for the life of the process, as in the fuzz targets.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
for backend in $backends; do
    case $backend in
        headless)
            "$program" hunt "${options[@]}" --out "$out/headless" || status=1
            ;;
        x11)
            command -v xvfb-run >/dev/null 2>&1 || { echo "monkey: xvfb-run is missing (scripts/setup.sh)" >&2; exit 1; }
            # -noreset: the server stays up between the runs, each a client of its own.
            xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
                "$program" hunt --x11 "${options[@]}" --out "$out/x11" || status=1
            ;;
        *)
            echo "monkey: unknown backend $backend" >&2
            exit 1
            ;;
    esac
done
exit $status
