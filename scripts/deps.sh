#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need (only what is missing).
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qtbase5-dev libqt5sql5-sqlite libqt5charts5-dev
      qtmultimedia5-dev zlib1g-dev libminizip-dev libssl-dev openssl microsocks zip python3 iputils-ping
      sqlite3)
[ "${1:-}" = "--display" ] && pkgs+=(xvfb xauth fonts-wqy-zenhei)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
