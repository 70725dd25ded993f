#!/usr/bin/env bash
# The ribbon form smoke test on a virtual X server of its own: the caption and frame drawn by the
# skin reach the screen, and the drawn caption buttons maximise, restore and close the form.
# Usage: tests/smoke/ribbon_form_smoke.sh [build-folder]   (default: $BUILD_DIR, else build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
exec "$root/tests/smoke/run_smoke.sh" "ribbon form smoke" "$build/tests/test_controls_ribbon" RibbonFormSmoke RIBBON_FORM_SMOKE "$build"
