#!/usr/bin/env bash
# Runs peer_bench.py (the command-line tools and the desktop programs against KeePassXC) on a
# private X display with a window manager. Arguments go to peer_bench.py.
set -euo pipefail
cd "$(dirname "$0")/.."
exec tests/scripts/with-xvfb.sh -- python3 bench/peer_bench.py --bin build/bin "$@"
