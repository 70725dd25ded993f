#!/usr/bin/env bash
# Sets up, builds and runs every test. The tests run in one clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer; that build also holds the fuzz targets (which .ci/run exercises) and
# the benchmarks (built, not run), so one compilation serves all three. It compiles each library
# and test program in combined units (cmake/UnityBuild.cmake), which takes about half off the
# compile.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-test}
"$root/scripts/setup.sh"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$build" -DSANITIZE=ON -DFUZZ=ON -DUNITY_BUILD=ON
cd "$build"
ctest --output-on-failure -j "$(nproc)"
