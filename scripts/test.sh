#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   --sanitize  builds into build-asan/ with clang, AddressSanitizer and
#               UndefinedBehaviorSanitizer (and the fuzz targets, which
#               scripts/fuzz.sh can then run from that build) and runs the
#               tests there: what CI does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
if [ "${1:-}" = "--sanitize" ]; then
    dir="$root/build-asan"
    # Line tables are enough for the sanitizers' reports; -O1 keeps them
    # exact and the build short.
    "$root/scripts/build.sh" "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
        -DZK_FUZZ=ON
    # A smaller quarantine and shorter allocation stacks than the defaults:
    # every test is a few processes of their own, and their start and exit
    # are most of what the suite costs.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:quarantine_size_mb=16:malloc_context_size=10}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/.ci/lsan.supp}
    # Sanitized processes spend much of their life starting, waiting on
    # each other and checking for leaks at exit: two tests a core keep
    # the cores busy.
    jobs=$(( $(nproc) * 2 ))
else
    dir="$root/build"
    "$root/scripts/build.sh" "$dir"
    jobs=$(nproc)
fi
cd "$dir"
# Qt's runtime folder for the test programs: private (mktemp -d makes it 0700).
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
ctest -j"$jobs" --output-on-failure
echo "gallery: $dir/gallery/index.html"
