#!/usr/bin/env bash
# The board build: 32-bit ARM (armhf) with Debian's cross compilers, into
# build-armhf/. By default the utility object (with the shared block's
# layout checks, which must hold on the board), execHost and their tests,
# run under qemu-user when it is there. With --app also zk47app (installs
# Qt 6 for armhf; longer). Extra arguments go to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-armhf"
app=OFF
if [ "${1:-}" = "--app" ]; then
    app=ON
    shift
    bash "$root/scripts/install-cross-deps.sh" --qt
else
    bash "$root/scripts/install-cross-deps.sh"
fi
tests=ON
[ $app = OFF ] || tests=OFF
cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/armhf-linux-gnueabihf.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_APP=$app -DZK_BUILD_TESTS=$tests \
    -DZK_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
arm-linux-gnueabihf-readelf -h "$dir/exechost/execHost" | grep -q "Machine:.*ARM" ||
    { echo "execHost is not an ARM program" >&2; exit 1; }
echo "armhf build done (block layout checks hold)"
if [ $tests = ON ] && command -v qemu-arm >/dev/null; then
    (cd "$dir" && ctest -j"$(nproc)" --output-on-failure --timeout 120)
fi
