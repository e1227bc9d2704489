#!/usr/bin/env bash
# Builds the release build and runs every Google Benchmark program in build/bench (or the
# ones named), then the whole-program comparison with KeePassXC (NAME "peer"), which prints
# one table. Each benchmark measures Vaultrix against a reference in the same run and
# reports the ratio; benchmarks that need a display start their own (see bench/*.sh).
#   scripts/bench.sh [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for b in build/bench/*; do
        [ -x "$b" ] && [ -f "$b" ] && names+=("$(basename "$b")")
    done
    names+=(peer)
fi
for n in "${names[@]}"; do
    echo "== $n"
    if [ "$n" = peer ]; then
        bench/peer_bench.sh
    elif [ -x "bench/$n.sh" ]; then
        "bench/$n.sh"
    else
        "build/bench/$n" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
    fi
done
