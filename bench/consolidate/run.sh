#!/bin/sh
# Builds the consolidation benchmark in Release and runs it on SQLite and, inside a throwaway
# cluster (pg_virtualenv), on PostgreSQL. Not part of ctest.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KQ_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DKQ_BUILD_BENCH=ON -DKQ_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target consolidate_bench
# -t: a cluster of its own, so a default cluster in use elsewhere does not get in the way.
pg_virtualenv -t -- "$build/bin/consolidate_bench" "$@"
