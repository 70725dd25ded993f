#!/usr/bin/env bash
# Sets up, builds and starts the program on its bundled sample region.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build"
program="$build/app/ormilan"
if [ ! -x "$program" ]; then
    echo "The libraries are built, but the program itself does not exist yet, so there is nothing to start."
    echo "Built so far: the libraries under $build and the sample region data set in $build/app/."
    exit 0
fi
exec "$program"
