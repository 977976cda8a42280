#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan into build-fuzz (or
# $KQ_FUZZ_BUILD_DIR) and runs each for SECONDS seconds (default 60) over its corpus in
# fuzz/corpus/<target>. Inputs that reach new code go to build-fuzz/corpus/<target>;
# a finding (crash, leak, undefined behaviour, timeout, memory limit) is written to
# build-fuzz/findings/<target>/ and makes the script exit 1.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     # all targets when none is named
#   KQ_FUZZ_JOBS=2 bash scripts/fuzz.sh 600        # two targets at a time
# The build runs KQ_BUILD_JOBS (default 2) compilers at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KQ_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift || true
all=(formula native_image xlsx xls dict_expr ini macros check_notation)
targets=("${@:-${all[@]}}")
jobs=${KQ_FUZZ_JOBS:-1}

bash "$root/scripts/install-deps.sh" clang libclang-rt-14-dev
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DKQ_FUZZ=ON -DKQ_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${KQ_BUILD_JOBS:-2}" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen

run() {
  local target=$1
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  local status=0
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -max_len=16384 -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
    "$build/corpus/$target" "$root/fuzz/corpus/$target" >"$build/findings/$target.log" 2>&1 || status=$?
  local stats
  stats=$({ grep -E '^#[0-9]+.*cov: ' "$build/findings/$target.log" | tail -1
            grep -E '^stat::number_of_executed_units' "$build/findings/$target.log"; } | tr '\n' ' ' || true)
  echo "$target: exit $status; $stats"
  return $status
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run "$target" &
  pids+=($!)
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
