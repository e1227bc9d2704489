#!/usr/bin/env bash
# Runs bench_app on a private X display with a window manager.
set -euo pipefail
cd "$(dirname "$0")/.."
exec tests/scripts/with-xvfb.sh -- build/bench/bench_app "$@"
