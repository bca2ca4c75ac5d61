#!/usr/bin/env bash
# Installs what is missing, builds the program in Release, then either starts
# it (run) or runs every test (test). Run it as root, or as a user with sudo.
#
#   bash setup.sh run
#   bash setup.sh test
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
  run|test) ;;
  *) echo "usage: bash setup.sh run|test" >&2; exit 2 ;;
esac

packages=(build-essential cmake qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n fonts-noto-core xvfb xauth poppler-utils libsqlite3-dev libzstd-dev libxxhash-dev pkg-config libpq-dev postgresql libqt6sql6-psql desktop-file-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

if [ "$mode" = test ]; then
  cd build
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure
  exit
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: start the program on a virtual display with: xvfb-run -a $(pwd)/build/bin/varneth"
  exit 0
fi
exec build/bin/varneth
