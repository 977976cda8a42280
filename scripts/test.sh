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
# -t: a throwaway cluster directory even as root, so neither a concurrent run nor a cluster
# left behind by a killed run ("Cluster 15/regress exists") gets in the way.
pg_virtualenv -t -- ctest --output-on-failure -j2 --timeout 600
