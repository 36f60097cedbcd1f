#!/usr/bin/env bash
# The board build: 32-bit ARM (armhf) with Debian's cross compilers and
# Debian's armhf libraries, into build-armhf/, run under qemu-user.
#
#   bash scripts/cross-armhf.sh [--app | --bench] [cmake options...]
#
# By default the utility object (with the shared block's layout checks,
# which must hold on the board), execHost and their tests. --app builds the
# whole project (zk47app, execHost and the stand-in engine, with Qt 6,
# libxml2, libcrypt and ftplib for armhf, installed when missing), runs the
# same tests and the smoke run of the armhf panel against the armhf stand-in
# (test_boardSmoke, which puts the armhf main screen into
# build-armhf/gallery/), then makes and checks the armhf Debian package.
# --bench builds as --app and then measures the panel's start-up under qemu
# against a minimal Qt program (bench_mainScreen --start-up); no tests.
#
# The board needs no debug information and no other test or benchmark: the
# build is optimised without -g and compiles each library's files together
# (a unity build), which keeps it short on a small machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-armhf"
mode=base
case "${1:-}" in
--app) mode=app; shift ;;
--bench) mode=bench; shift ;;
esac
if [ $mode = base ]; then
    bash "$root/scripts/install-cross-deps.sh"
else
    bash "$root/scripts/install-cross-deps.sh" --qt
fi
app=ON tests=ON bench=OFF
[ $mode != base ] || app=OFF
[ $mode != bench ] || { tests=OFF; bench=ON; }

# The configure step says where the libraries come from (or which armhf
# package is missing); the rest of its output stays quiet.
cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/armhf-linux-gnueabihf.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON -DZK_PCH=OFF \
    -DZK_BUILD_APP=$app -DZK_BUILD_TESTS=$tests -DZK_BUILD_BENCH=$bench "$@" |
    { grep -E "armhf|CMake (Error|Warning)" || true; }
cmake --build "$dir" -j"$(nproc)"
programs=(exechost/execHost)
[ $app = OFF ] || programs+=(zk47app standin/zkMgrStandin)
for program in "${programs[@]}"; do
    arm-linux-gnueabihf-readelf -h "$dir/$program" | grep -q "Machine:.*ARM" ||
        { echo "$program is not an ARM program" >&2; exit 1; }
done
echo "armhf build done (block layout checks hold)"
command -v qemu-arm >/dev/null || { echo "no qemu-arm: nothing run" >&2; exit 0; }

if [ $mode = bench ]; then
    "$dir/bench/bench_mainScreenEmulated" --start-up
    exit 0
fi
# Emulated programs are slow: generous limits (each test still ends as
# soon as what it waits for happens).
(cd "$dir" && ctest -j"$(nproc)" --output-on-failure --timeout 900)
if [ $mode = app ]; then
    bash "$root/scripts/package.sh" "$dir"
fi
