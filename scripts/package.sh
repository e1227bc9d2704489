#!/usr/bin/env bash
# Builds the Debian package (vaultrix_VERSION_ARCH.deb) from the release build into out/, or
# into the directory given, hardened as Debian builds its packages. --no-build packages the
# build tree as it is.
#   scripts/package.sh [--no-build] [OUT_DIR]
# Install it with: sudo apt-get install ./out/vaultrix_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${VRX_BUILD_DIR:-build}"

build=1
if [ "${1:-}" = "--no-build" ]; then
    build=0
    shift
fi
OUT_DIR="$(realpath -m "${1:-out}")"

if [ "$build" = 1 ]; then
    scripts/build.sh -DVRX_HARDEN=ON
fi
if ! grep -q '^VRX_DESKTOP_FILES_COMPLETE:INTERNAL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
    echo "package.sh: the build in $BUILD_DIR lacks the icons or man pages;" \
        "run scripts/setup.sh (rsvg-convert, scdoc) and build again" >&2
    exit 1
fi

mkdir -p "$OUT_DIR"
work="$(mktemp -d "$OUT_DIR/.cpack.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    exit 1
}
for deb in "$work"/*.deb; do
    mv -f "$deb" "$OUT_DIR/"
    echo "$OUT_DIR/$(basename "$deb")"
done
