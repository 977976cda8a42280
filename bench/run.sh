#!/bin/sh
# Builds and runs the formula benchmark (Release, separate build directory). Not part of ctest.
# Installs LibreOffice's ixion library (libixion-dev) when it is missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KQ_BENCH_BUILD:-$root/build-bench}

if ! dpkg -s libixion-dev >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y libixion-dev || { $sudo apt-get update && $sudo apt-get install -y libixion-dev; }
fi

cmake -S "$root" -B "$build" -G Ninja -DKQ_BUILD_BENCH=ON -DKQ_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target formula_bench
"$build/bin/formula_bench"
