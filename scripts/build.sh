#!/usr/bin/env bash
# Configures and builds into ./build (or $KQ_BUILD_DIR): the targets named as arguments, or
# everything. Release, without debug information: the test programs link in a fraction of the
# time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KQ_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if (($#)); then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
