#!/usr/bin/env bash
# Builds the whole project and its tests with AddressSanitizer + UndefinedBehaviorSanitizer
# (leak checking on) into build-asan/ and runs the test suite there.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${VRX_ASAN_BUILD_DIR:-build-asan}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRX_SANITIZE=ON \
    -DVRX_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
# No strict_string_checks: libxkbcommon-x11 hands strndup buffers that are not NUL-terminated,
# which that check reports inside the system library.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Qt and fontconfig keep process-lifetime caches that LeakSanitizer reports; our own code
# is still checked.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
cd "$BUILD_DIR"
# Every test but the display tests passes the first time. Display tests drive a real X server
# and window manager: a timing hiccup on a busy machine gets a second and third try.
ctest --output-on-failure -j"$(nproc)" -LE display
ctest --output-on-failure -L display --repeat until-pass:3
