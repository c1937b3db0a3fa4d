#!/usr/bin/env bash
# Builds and runs the whole test suite. With SANITIZE=1 it builds into
# build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SANITIZE:-0}" = "1" ]; then export BUILD_DIR=${BUILD_DIR:-build-asan}; export BUILD_TYPE=${BUILD_TYPE:-Debug}; fi
build_dir=${BUILD_DIR:-build}
bash scripts/build.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" --timeout 300
