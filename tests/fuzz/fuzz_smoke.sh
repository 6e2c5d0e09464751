#!/usr/bin/env bash
# Every fuzz target as `./dev fuzz` runs it, for a few seconds each, in the fuzz-instrumented build
# given: fails when a target stops before it fuzzes (a crash on the seeds, a leak report at exit, a
# seed writer that fails) or does not reach its time.
#   fuzz_smoke.sh SOURCE_DIR BUILD_DIR [seconds]
set -uo pipefail
source_dir="$1" build_dir="$2" seconds="${3:-3}"
targets=$(sed -n 's/^qv_fuzz_target(\([a-z0-9_]*\) .*/\1/p' "$source_dir/tests/fuzz/CMakeLists.txt")
logs="$build_dir/fuzz/smoke"
rm -rf "$logs"
mkdir -p "$logs"

run() {
  local target="$1" log="$logs/$1.log"
  FUZZ_BUILD_DIR="$build_dir" JOBS=1 "$source_dir/dev" fuzz "$target" "$seconds" >"$log" 2>&1
  local status=$?
  if [ $status -ne 0 ] || ! grep -Eq '^Done [0-9]+ runs in [0-9]+ second' "$log"; then
    echo "fuzz target $target stopped before fuzzing for ${seconds}s (exit $status):"
    tail -n 40 "$log"
    return 1
  fi
  echo "fuzz target $target: $(grep -E '^Done [0-9]+ runs' "$log")"
}
export -f run
export source_dir build_dir seconds logs

# Three at a time: the suite's other tests run beside.
failed=0
printf '%s\n' $targets | xargs -P 3 -I{} bash -c 'run "$@"' _ {} || failed=1
exit $failed
