#!/usr/bin/env bash
# The long random-tap run: every seed of the soak test plays for the given wall-clock time
# (default 30 minutes), all seeds side by side. SANITIZE=1 runs the sanitizer build
# (build-asan/, made by `SANITIZE=1 bash scripts/test.sh` or scripts/build.sh).
#
#   bash scripts/soak.sh [seconds, default 1800]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
build_dir=build
if [ "${SANITIZE:-0}" = "1" ]; then build_dir=build-asan; fi
[ -x "$build_dir/test_soak" ] || { echo "soak: build first (scripts/build.sh)" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy BLOCKRUN_SOAK_SECONDS=$seconds
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build_dir" -R 'Soak' -j8 --timeout $((seconds + 600)) --output-on-failure
