#!/usr/bin/env bash
# Configures and builds the game into build/ (or the folder given as $BUILD_DIR).
# DEBUG_INFO=lines keeps only line tables in the objects (CI does, to keep the build
# folder small); the default is full debug information.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
build_type=${BUILD_TYPE:-RelWithDebInfo}
extra=()
if [ "${SANITIZE:-0}" = "1" ]; then extra+=(-DBLOCKRUN_SANITIZE=ON); fi
g=-g
if [ "${DEBUG_INFO:-full}" = "lines" ]; then g=-g1; fi
# The sanitizer build optimises a little: -O1 keeps its reports exact and runs the suite
# (the long random-tap runs above all) several times faster than -O0.
debug_opt=""
if [ "${SANITIZE:-0}" = "1" ]; then debug_opt="-O1 "; fi
extra+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $g -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="$debug_opt$g")
if command -v ccache >/dev/null 2>&1 && [ "${USE_CCACHE:-1}" = "1" ]; then
  extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "${extra[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
