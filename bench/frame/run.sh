#!/bin/sh
# Builds the frame benchmark in Release and runs it. Not part of ctest.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KQ_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DKQ_BUILD_BENCH=ON -DKQ_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target frame_bench
"$build/bin/frame_bench" "$@"
