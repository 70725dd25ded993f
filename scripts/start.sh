#!/usr/bin/env bash
# Sets up, builds the program with its libraries and the sample data set (nothing else: no tests,
# no benchmarks), and starts it on the bundled sample city in an X11 session.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
if [ -z "${DISPLAY:-}" ]; then
    echo "ormilan is a desktop program and needs an X11 display: set DISPLAY (for example run it"
    echo "inside your desktop session, or under Xvfb: Xvfb :99 & DISPLAY=:99 $0)."
    exit 1
fi
"$root/scripts/setup.sh"
# Built as CI builds its tests (clang, combined units): the compile a user starts from is the
# one every submission has passed, and it takes a third of the time.
CC=${CC:-clang} CXX=${CXX:-clang++} BUILD_TARGETS="ormilan sample_region_data" \
    "$root/scripts/build.sh" "$build" -DUNITY_BUILD=ON
exec "$build/app/ormilan"
