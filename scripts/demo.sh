#!/usr/bin/env bash
# Installs what is missing, builds, and sets up ./demo: a KQTYBB.INI (GBK) for a SQLite report
# database and that database with every report table. Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KQ_BUILD_DIR:-$root/build}
demo=$root/demo
kqtybb=$build/bin/kqtybb

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

mkdir -p "$demo"
printf '[Data]\nTYPE=SQLITE\nDATABASE NAME=demo.db\n\n[用户]\nUSERNAME=演示\n' |
  iconv -f UTF-8 -t GBK >"$demo/KQTYBB.INI"
echo "demo: wrote $demo/KQTYBB.INI (SQLite database $demo/demo.db)"

"$kqtybb" --ini "$demo/KQTYBB.INI" init-db
echo "demo: report database ready: $demo/demo.db"
echo "demo: try  $kqtybb --ini $demo/KQTYBB.INI <command>  (run $kqtybb alone for the commands)"
