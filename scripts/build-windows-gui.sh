#!/usr/bin/env bash
# The desktop program for 64-bit Windows: a static Qt from Debian's source, vaultrix.exe
# linked statically against it, the zip to hand out, and the desktop tests under wine.
#
#   scripts/build-windows-gui.sh [STAGE...]
#
# Stages, in this order when none is named:
#   qt      scripts/build-qt-windows.sh: the static Qt in the cache (reused when present)
#   build   vaultrix.exe, vaultrix-cli.exe and the desktop test's target program into build-win-gui/
#           (the libraries for Windows first, through scripts/build-windows.sh, when
#           build-win/ is new)
#   pack    vaultrix-VERSION-win64.zip in build-win-gui/: both programs and the help pages
#   test    the desktop test under wine on a private X display
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_WIN="${VRX_WIN_BUILD_DIR:-$ROOT/build-win}"
BUILD_GUI="${VRX_WIN_GUI_BUILD_DIR:-$ROOT/build-win-gui}"
JOBS="${VRX_JOBS:-$(nproc)}"
export WINEDEBUG=-all

log() { printf '== %s\n' "$*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

qt_prefix() { "$ROOT/scripts/build-qt-windows.sh" | tail -n1; }

stage_qt() {
    log "static Qt for Windows"
    qt_prefix >/dev/null
}

stage_build() {
    local qt deps
    qt=$(qt_prefix)
    if [ ! -f "$BUILD_WIN/CMakeCache.txt" ]; then
        "$ROOT/scripts/build-windows.sh" tools deps core
    fi
    deps=$(sed -n 's/^VRX_WIN_DEPS:PATH=//p' "$BUILD_WIN/CMakeCache.txt")
    log "cross-building the desktop program into $BUILD_GUI"
    # A build folder of its own: a folder keeps the toolchain it was first configured with,
    # and this one is Qt's, which adds the Qt prefix to the places searched and then hands
    # over to the project's MinGW toolchain file.
    cmake -G Ninja -S "$ROOT" -B "$BUILD_GUI" -DCMAKE_BUILD_TYPE=Release -DVRX_BUILD_GUI=ON \
        -DVRX_BUILD_BENCH=OFF -DVRX_WIN_DEPS="$deps" \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" >/dev/null
    # The Qt-free tests ran in build-win/ (scripts/build-windows.sh test): here only what the
    # desktop test needs.
    cmake --build "$BUILD_GUI" -j"$JOBS" --target vaultrix vaultrix-cli vrx_win_typing_target
}

stage_pack() {
    local version bin out dlls
    version=$(sed -n 's/^project(Vaultrix VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
    bin="$BUILD_GUI/bin"
    # Static programs: nothing but Windows' own libraries may be imported. Qt 6 needs
    # Windows 10, which has SHCORE and the api-ms-win-* API sets Qt's platform plugin names.
    for exe in vaultrix.exe vaultrix-cli.exe; do
        dlls=$(x86_64-w64-mingw32-objdump -p "$bin/$exe" | sed -n 's/.*DLL Name: //p' |
            grep -viE '^(api-ms-win-[a-z0-9-]+|shcore|kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|winmm|ws2_32|imm32|uxtheme|dwmapi|version|shlwapi|setupapi|netapi32|userenv|wtsapi32|bcrypt|crypt32|mpr|authz|rpcrt4|uuid|d3d9|d3d11|dxgi|dwrite|d2d1|msvcrt|comctl32|winspool)\.dll$' ||
            true)
        if [ -n "$dlls" ]; then
            echo "$exe needs libraries that Windows does not have: $dlls" >&2
            exit 1
        fi
    done
    out="$BUILD_GUI/vaultrix-$version-win64.zip"
    local stage
    stage=$(mktemp -d)
    mkdir -p "$stage/vaultrix-$version"
    x86_64-w64-mingw32-strip -o "$stage/vaultrix-$version/vaultrix.exe" "$bin/vaultrix.exe"
    x86_64-w64-mingw32-strip -o "$stage/vaultrix-$version/vaultrix-cli.exe" "$bin/vaultrix-cli.exe"
    cp -r "$ROOT/help" "$stage/vaultrix-$version/help"
    rm -f "$out"
    (cd "$stage" && zip -qr -X "$out" "vaultrix-$version")
    rm -rf "$stage"
    log "wrote $out ($(du -k "$out" | cut -f1) KiB)"
}

stage_test() {
    # Wine's own fonts (Tahoma and friends) for the programs' dialogs.
    if ! dpkg-query -W -f='${Status}' fonts-wine 2>/dev/null | grep -q "install ok installed"; then
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
            -o DPkg::Lock::Timeout=600 fonts-wine
    fi
    log "the desktop tests under wine"
    # The desktop test drives wine on a private X server: like every display test, a timing
    # hiccup on a busy machine gets a second and third try.
    (cd "$BUILD_GUI" &&
        ctest --output-on-failure -R '^test_win_desktop_autofill$' --repeat until-pass:3)
}

main() {
    local stages=("$@")
    [ ${#stages[@]} -gt 0 ] || stages=(qt build pack test)
    local s
    for s in "${stages[@]}"; do
        case "$s" in
        qt | build | pack | test) "stage_$s" ;;
        *) echo "unknown stage: $s" >&2; exit 2 ;;
        esac
    done
}

main "$@"
