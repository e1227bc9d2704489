#!/usr/bin/env bash
# Sets up, builds and runs every test: the sanitizer build of the suite, a short run of each
# fuzz target, the release build's suite, then the Windows build under wine (its libraries,
# the Qt-free suite, the round trips with the Linux tool, the desktop test); one line closes
# the output with the counts of every CTest run. VRX_SKIP_WINDOWS=1 leaves the Windows stage
# out on a developer's machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
scripts/sanitize.sh
scripts/fuzz.sh "${VRX_FUZZ_SECONDS:-60}"
cd build
# Every test but the display tests passes the first time or is a fault. Display tests drive a
# real X server and window manager: a timing hiccup on a busy machine gets a second and third
# try; a real fault fails all three.
status=0
ctest --output-on-failure -j"$(nproc)" -LE display --no-label-summary | tee ctest-logic.log || status=1
ctest --output-on-failure -L display --repeat until-pass:3 --no-label-summary | tee ctest-display.log || status=1
logs=(ctest-logic.log ctest-display.log)
if [ "${VRX_SKIP_WINDOWS:-0}" != 1 ]; then
    start=$SECONDS
    ../scripts/build-windows.sh 2>&1 | tee ctest-windows.log || status=1
    echo "Windows stage: $((SECONDS - start)) s"
    logs+=(ctest-windows.log)
fi
# One closing line for every run.
python3 - "${logs[@]}" <<'PY'
import re, sys
passed = failed = 0
for name in sys.argv[1:]:
    for f, total in re.findall(r"tests passed, (\d+) tests? failed out of (\d+)", open(name, errors="replace").read()):
        passed += int(total) - int(f)
        failed += int(f)
print(f"{passed} passed, {failed} failed")
PY
exit $status
