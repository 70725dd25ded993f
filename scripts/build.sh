#!/usr/bin/env bash
# Configures and builds into a build folder: scripts/build.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
launcher=()
# A compiler cache makes rebuilds in several work trees of one machine cheap: paths below the
# checkout's parent are hashed relative and the build folder is left out of the hash, so trees
# side by side share their objects.
if command -v ccache >/dev/null 2>&1 && [ -z "${CCACHE_DISABLE:-}" ]; then
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")}
    export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
    # Headers changed while a compile runs must keep its object out of the cache (ccache's own
    # mtime check): with trees sharing the cache, an edit undone mid-compile in one tree otherwise
    # stores an object of the edited header under the unedited one's hash for every other tree.
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" "$@" >/dev/null
# BUILD_TARGETS names the targets to build (all when unset).
cmake --build "$build" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
