#!/bin/sh
# Start-up of a headless command against the bound of a bare program: `kqtybb period ...` on
# a SQLite demo database beside `sqlite3 :memory: 'select 1'`, run in turns, with the ratio of
# their medians (the goal is at most 3); beside them the floor: a program of QtCore and QtSql
# alone reading one row of the same database. Builds kqtybb in Release first. Not part of ctest.
# Usage: sh bench/startup/run.sh [RUNS]   (default 200 runs of each)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KQ_BENCH_BUILD:-$root/build-bench}
runs=${1:-200}
cmake -S "$root" -B "$build" -G Ninja -DKQ_BUILD_BENCH=ON -DKQ_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kqtybb KqHbbb startup_floor >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[Data]\nTYPE=SQLITE\nDATABASE NAME=demo.db\n' >"$dir/KQTYBB.INI"
"$build/bin/kqtybb" --ini "$dir/KQTYBB.INI" init-db --demo >/dev/null
python3 "$root/bench/startup/startup_bench.py" "$runs" "$build/bin/kqtybb" "$dir/KQTYBB.INI" \
  "$build/bin/startup_floor" "$dir/demo.db"
