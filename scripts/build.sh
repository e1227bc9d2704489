#!/usr/bin/env bash
# Configures and builds the release build into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${VRX_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$BUILD_DIR" -j"$(nproc)"
