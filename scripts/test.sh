#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test once against SQLite and a
# throwaway PostgreSQL cluster (pg_virtualenv exports PGHOST, PGPORT, PGUSER, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KQ_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
pg_virtualenv -- ctest --output-on-failure -j2 --timeout 600
