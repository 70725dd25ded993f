#!/usr/bin/env bash
# The forms smoke test on a virtual X server of its own: a form with child controls takes Russian
# text and a click, and the screen's key pixels are compared with what the controls paint.
# Usage: tests/smoke/forms_smoke.sh [build-folder]   (default: $BUILD_DIR, else build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
exec "$root/tests/smoke/run_smoke.sh" "forms smoke" "$build/tests/test_platform_forms" FormsSmoke FORMS_SMOKE "$build"
