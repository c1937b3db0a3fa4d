#!/usr/bin/env bash
# Configures and builds the game into build/ (or the folder given as $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
build_type=${BUILD_TYPE:-RelWithDebInfo}
extra=()
if [ "${SANITIZE:-0}" = "1" ]; then extra+=(-DBLOCKRUN_SANITIZE=ON); fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "${extra[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
