#!/usr/bin/env bash
# Short fuzz runs under libFuzzer with AddressSanitizer and UBSan: the
# engine link's inbound side (frame assembly and command dispatch, on to the
# screen that is up), the screens under hostile shared-block values
# (FUZZ_SCREENS_SECONDS, default 60), then shorter runs on the colour file,
# the version text, the trace masking, the filter-slot file names and the
# automation file reader (FUZZ_AUT_SECONDS, default 30).
# Fails on a crash, a hang or a sanitizer report. FUZZ_SECONDS sets the
# length of the link's run (default 60), FUZZ_SHORT_SECONDS that of each
# other run (default 20).
#
# With a folder argument the fuzz targets of that build are used (one made
# by `scripts/test.sh --sanitize`, build-asan/, has them); without one the
# program is built for fuzzing alone into build-fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-fuzz"}
build=$(mkdir -p "$build" && cd "$build" && pwd)
seconds=${FUZZ_SECONDS:-60}
short=${FUZZ_SHORT_SECONDS:-20}

if ! grep -q '^ZK_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
        -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
        -DZK_FUZZ=ON -DZK_BUILD_TESTS=OFF -DZK_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target fuzzers

corpus="$build/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
# Seeds: command lines (odd first byte) and framed streams (even first
# byte); the second byte picks the screen that is up (0 main, 1 manual
# automation, else a setup screen id: 26 the third-octave EQ, 31 the audio
# levels, 54 the automation test, 55 the channel delays).
printf '\001\000STS READY' >"$corpus/sts"
printf '\001\000DIRACCOEF LIST a,b,c,' >"$corpus/dirac"
printf '\001\066AUTIN 0 0 0 1A 2' >"$corpus/autin"
printf '\000\000\003\004\000\000\022\000\000\000STS READY\000' >"$corpus/frame"
printf '\010\032\011\040\000\000\020\000\000\000\000\000\000\000\000\000\000\000' >"$corpus/rta"
printf '\002\000\000\000\000\000\033\000\000\00012345678CONFIGCHANGED\000\000' >"$corpus/long"
printf '\001\032KNOBCLICK -2147483648' >"$corpus/knob"
printf '\001\067KNOBCLICK 2147483647' >"$corpus/knobDl"
printf '\001\037MOUSECLICK 400 90' >"$corpus/mouse"
printf '\001\022GUI EQ' >"$corpus/gui"
printf '\001\000SCR OFF' >"$corpus/scr"
printf '\001\001LCDTEST WHITE' >"$corpus/lcd"
printf '\001\011HDMISTATUS' >"$corpus/hdmi"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/.ci/lsan.supp}
cd "$build/fuzz"
./fuzz_engineLink -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -dict="$root/fuzz/engineLink.dict" -print_final_stats=1 "$corpus" 2>&1 | tail -25
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || exit "$status"

# The screens: for each of the target's 65 screens a plausible unit and
# one hostile word everywhere, the knob turned by the most it can be, two
# taps and the timers; then the inputs that once found faults
# (fuzz/corpus/screens). The sanitizer's quarantine and allocation stacks
# kept small: a run builds and paints a whole screen.
screensCorpus="$build/corpus-screens"
rm -rf "$screensCorpus"
mkdir -p "$screensCorpus"
for screen in $(seq 0 64); do
    o=$(printf '\\%03o' "$screen")
    printf "$o"'\003\000\377\377\377\177\003\000\000\000\012\100\100\200\200' >"$screensCorpus/unit$screen"
    printf "$o"'\004'"$o"'\000\000\000\200\375\377\377\377\012\100\100\200\200' >"$screensCorpus/word$screen"
done
cp "$root"/fuzz/corpus/screens/* "$screensCorpus/"
echo "== fuzz_screens"
ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16:malloc_context_size=2" \
./fuzz_screens -max_total_time="${FUZZ_SCREENS_SECONDS:-60}" -timeout=20 -rss_limit_mb=2560 \
    -max_len=4096 -print_final_stats=1 "$screensCorpus" 2>&1 | grep -v "grabbing the keyboard" | tail -25
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || exit "$status"

# Seeds of the short runs.
mkdir -p corpus-colors corpus-version corpus-trace corpus-slots corpus-upd
printf 'color main.buttonTop 10,20,30\ncolor vu.peak 4294967296,0,0\r\n' >corpus-colors/seed
printf 'ZK  1.2.3\nVER_DATE 2026-01-01\n' >corpus-version/seed
printf '\003\010s3cret wget -q x' >corpus-trace/seed
printf '2_3_Main room.filter' >corpus-slots/seed
printf ' -7_0x8001_A_B.filter.bak' >corpus-slots/signs
printf 'REL:10503\r\nDATE:12 May\nciZK47v10503_rel.upd\nErasing 128 --  45 %% x\nPCN 37\n' >corpus-upd/seed
for run in "fuzz_guiColors corpus-colors" "fuzz_versionText corpus-version" "fuzz_traceMask corpus-trace" \
    "fuzz_filterSlotName corpus-slots" "fuzz_updParsers corpus-upd"; do
    set -- $run
    echo "== $1"
    "./$1" -max_total_time="$short" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 "$2" 2>&1 | tail -8
    status=${PIPESTATUS[0]}
    [ "$status" -eq 0 ] || exit "$status"
done

autCorpus="$build/corpus-aut"
rm -rf "$autCorpus"
mkdir -p "$autCorpus"
cp "$root"/tests/data/automation/*.xml "$autCorpus/"
./fuzz_autXml -max_total_time="${FUZZ_AUT_SECONDS:-30}" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -dict="$root/fuzz/autXml.dict" -print_final_stats=1 "$autCorpus" 2>&1 | tail -25
status=${PIPESTATUS[0]}
rm -f /tmp/fuzz_autXml.*
exit "$status"
