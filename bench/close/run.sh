#!/bin/sh
# Builds the group-close benchmark and the host program in Release and runs it on SQLite and,
# inside a throwaway cluster (pg_virtualenv -t), on PostgreSQL. Not part of ctest.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KQ_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DKQ_BUILD_BENCH=ON -DKQ_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target close_bench
pg_virtualenv -t -- "$build/bin/close_bench" "$@"
