#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR) with Ninja on all cores (or $BUILD_JOBS).
#   SD_SANITIZE=address|thread picks a sanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DSD_SANITIZE="${SD_SANITIZE:-}" >/dev/null
ninja -C "$build" -j"${BUILD_JOBS:-$(nproc)}"
