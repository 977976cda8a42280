#!/usr/bin/env bash
# Installs what is missing, builds, and sets up ./demo: a KQTYBB.INI (GBK) for a SQLite report
# database holding the demo group (init-db --demo), consolidates the group's balance sheet for
# December of the demo year and prints it, then opens the operation window when a display is
# available. Safe to run again: the demo rows are replaced.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KQ_BUILD_DIR:-$root/build}
demo=$root/demo
ini=$demo/KQTYBB.INI
kqtybb=$build/bin/kqtybb
report=H001
unit=01
period=2025-12

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" kqtybb KqHbbb

mkdir -p "$demo"
printf '[Data]\nTYPE=SQLITE\nDATABASE NAME=demo.db\n\n[用户]\nUSERNAME=演示\n' |
  iconv -f UTF-8 -t GBK >"$ini"
echo "demo: wrote $ini (SQLite database $demo/demo.db)"

"$kqtybb" --ini "$ini" init-db --demo
echo "demo: report database ready: $demo/demo.db"

# Commands the host offers: its usage (exit status 1) lists one per line.
usage=$("$kqtybb" 2>&1 || true)
offers() { grep -q "^  $1 " <<<"$usage"; }

if offers consolidate; then
  echo "demo: 合并 of report $report for unit $unit, period $period (saved):"
  "$kqtybb" --ini "$ini" consolidate --report "$report" --unit "$unit" --period "$period" --save --format table
else
  echo "demo: this build has no consolidate command; the database holds the group described above"
fi

if offers audit; then
  echo "demo: audit of the saved report (check formulas on sheet 3):"
  "$kqtybb" --ini "$ini" audit --report "$report" --unit "$unit" --period "$period" | tail -n 4 ||
    echo "demo: a check formula failed (see the lines above)"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "demo: no display (DISPLAY and WAYLAND_DISPLAY unset): the operation window is not opened"
elif offers operate && [[ -e "$build/bin/libKqHbbb.so" ]]; then
  echo "demo: opening the operation window of $report"
  "$kqtybb" --ini "$ini" operate "$report"
else
  echo "demo: this build has no operation window; skipped"
fi
echo "demo: try  $kqtybb --ini $ini <command>  (run $kqtybb alone for the commands)"
