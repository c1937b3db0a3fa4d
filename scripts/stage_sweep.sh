#!/usr/bin/env bash
# The long stage-generation sweep: every area, stage number and boss flag of the CI sweep
# (tests/stage, StageGeneration.EveryStageAndSeedIsBuiltSoundly), over many more seeds, the cases
# side by side in separate processes.
#
#   scripts/stage_sweep.sh [SEEDS]      (default 10000; the CI test runs 208)
#
# Environment: JOBS (processes at once, default nproc), BUILD_DIR (default build; build
# test_stage there first), LOG_DIR (one log per case, default a fresh temporary folder).
# Prints one line per failed case and a summary; exits 1 when a case failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-10000}
jobs=${JOBS:-$(nproc)}
build_dir=${BUILD_DIR:-build}
exe="$build_dir/test_stage"
if [ ! -x "$exe" ]; then
  echo "stage_sweep: $exe is missing; build it first (cmake --build $build_dir --target test_stage)" >&2
  exit 2
fi
case "$seeds" in
  ''|*[!0-9]*) echo "stage_sweep: the seed count must be a number, got '$seeds'" >&2; exit 2 ;;
esac
log_dir=${LOG_DIR:-$(mktemp -d /tmp/stage_sweep.XXXXXX)}
mkdir -p "$log_dir"

export BLOCKRUN_STAGE_SWEEP_SEEDS=$seeds
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}

# The cases by name, the largest areas first so that the long cases do not finish last.
suite=$("$exe" --gtest_list_tests --gtest_filter='*/StageGeneration.*' | awk '/^[^ ]/ {s=$1} /^  / {print s $1}')
cases=$(printf '%s\n' "$suite" | sort -t/ -k3 -V -r)
count=$(printf '%s\n' "$cases" | grep -c .)
if [ "$count" -eq 0 ]; then
  echo "stage_sweep: no sweep cases found in $exe" >&2
  exit 2
fi

start=$(date +%s)
export exe log_dir
printf '%s\n' "$cases" | xargs -P "$jobs" -I{} sh -c '
  name="{}"
  log="$log_dir/$(printf %s "$name" | tr "/" "_").log"
  if "$exe" --gtest_filter="$name" >"$log" 2>&1; then echo "ok $name"; else echo "FAILED $name (log: $log)"; fi
' >"$log_dir/results.txt"
seconds=$(( $(date +%s) - start ))

passed=$(grep -c '^ok ' "$log_dir/results.txt" || true)
failed=$(grep -c '^FAILED ' "$log_dir/results.txt" || true)
grep '^FAILED ' "$log_dir/results.txt" || true
stages=$(( count * seeds ))
echo "stage sweep: $count cases x $seeds seeds = $stages stages generated; $passed passed, $failed failed;" \
     "${seconds} s with $jobs processes; logs in $log_dir"
[ "$failed" -eq 0 ] && [ "$passed" -eq "$count" ]
