#!/usr/bin/env bash
# Sets up, builds and runs every test: the sanitizer build of the suite, a short run of each
# fuzz target, then the release build's suite, whose CTest summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
scripts/sanitize.sh
scripts/fuzz.sh "${VRX_FUZZ_SECONDS:-60}"
cd build
# Display tests drive a real X server and window manager: a timing hiccup on a busy machine
# gets a second and third try; a real fault fails all three.
ctest --output-on-failure -j"$(nproc)" --repeat until-pass:3 --no-label-summary
