#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, and any named as
# arguments (scripts/fuzz.sh names clang's); skips what is there.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev libquazip1-qt6-dev libfreexl-dev libminizip-dev python3-xlwt
  postgresql postgresql-common sqlite3
  fonts-wqy-microhei qt6-translations-l10n
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
