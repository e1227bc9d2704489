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
# Every test but the display tests passes the first time or is a fault. Display tests drive a
# real X server and window manager: a timing hiccup on a busy machine gets a second and third
# try; a real fault fails all three.
status=0
ctest --output-on-failure -j"$(nproc)" -LE display --no-label-summary | tee ctest-logic.log || status=1
ctest --output-on-failure -L display --repeat until-pass:3 --no-label-summary | tee ctest-display.log || status=1
# One closing line for both runs.
python3 - ctest-logic.log ctest-display.log <<'PY'
import re, sys
passed = failed = 0
for name in sys.argv[1:]:
    m = re.findall(r"tests passed, (\d+) tests? failed out of (\d+)", open(name).read())
    if m:
        f, total = map(int, m[-1])
        passed += total - f
        failed += f
print(f"{passed} passed, {failed} failed")
PY
exit $status
