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
[ ${#missing[@]} -gt 0 ] || exit 0

# Another install, or the system's own updates at boot, may hold the package manager's locks
# (apt's own lock timeout does not cover apt-get update's): apt-get waits until they are free,
# for up to DEPS_LOCK_WAIT seconds.
lock_wait=${DEPS_LOCK_WAIT:-300}
deadline=
# Whether a process holds one of dpkg's or apt's lock files.
locks_held() {
  lslocks -n -o PATH 2>/dev/null | grep -E '^/var/(lib/dpkg/lock|lib/apt/lists/lock|cache/apt/archives/lock)' >/dev/null
}
# Says once that it waits, then waits a little; fails past the bound.
wait_for_locks() {
  if [ -z "$deadline" ]; then
    echo "deps: waiting for the package manager lock (held by another install)..."
    deadline=$((SECONDS + lock_wait))
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "deps: the package manager lock is still held by another install after ${lock_wait}s;" \
         "run this again when it is done" >&2
    return 1
  fi
  sleep 2
}
apt_get() {
  local err
  while :; do
    while locks_held; do wait_for_locks || return 1; done
    # Its messages in English, to tell a lock taken meanwhile from other failures.
    err=$(LC_ALL=C apt-get "$@" 2>&1 >/dev/null) && break
    if ! grep -q "Could not get lock" <<<"$err"; then
      printf '%s\n' "$err" >&2
      return 1
    fi
    wait_for_locks || return 1
  done
  [ -z "$err" ] || printf '%s\n' "$err" >&2
}

echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq "${missing[@]}"
