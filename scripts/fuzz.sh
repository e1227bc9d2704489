#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/ and runs each for
# SECONDS (default 60) on its seed corpus in fuzz/corpus/NAME, using a scratch copy of the
# corpus so the repository only changes when someone adds a finding by hand.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
BUILD_DIR="${VRX_FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVRX_FUZZ=ON -DVRX_BUILD_GUI=OFF -DVRX_BUILD_TESTS=OFF -DVRX_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for t in "$BUILD_DIR"/fuzz/fuzz_*; do
        [ -x "$t" ] && targets+=("$(basename "$t")")
    done
fi

status=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for t in "${targets[@]}"; do
    mkdir -p "$scratch/$t" "$scratch/findings-$t"
    if [ -d "fuzz/corpus/$t" ]; then
        cp -r "fuzz/corpus/$t/." "$scratch/$t/"
    fi
    echo "== $t for ${seconds}s"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    # libFuzzer's timeout is wall-clock time: on a busy machine an input that takes a fraction
    # of a second was seen to pass 10 s; 30 s still catches a hang within a short run.
    if ! "$BUILD_DIR/fuzz/$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$scratch/findings-$t/" \
            "$scratch/$t" >"$scratch/$t.log" 2>&1; then
        echo "FAIL: $t"
        tail -n 60 "$scratch/$t.log"
        mkdir -p fuzz/findings
        cp -r "$scratch/findings-$t/." fuzz/findings/ 2>/dev/null || true
        status=1
    else
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' \
            "$scratch/$t.log" || true
    fi
done
exit $status
