#!/usr/bin/env bash
# Configures and builds into a folder (default build/); extra arguments go
# to cmake's configure step, up to a "--target": the names after it are the
# only targets built (default: everything).
#   bash scripts/build.sh [DIR] [CONFIGURE-ARG...] [--target NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
shift || true
configure=()
targets=()
while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then
        shift
        targets=(--target "$@")
        break
    fi
    configure+=("$1")
    shift
done
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
