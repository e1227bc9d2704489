#!/usr/bin/env bash
# Builds Vaultrix for 64-bit Windows on Debian 12 and tests it under wine.
#
#   scripts/build-windows.sh [STAGE...]
#
# Stages, run in this order when none is named:
#   tools   installs the MinGW-w64 cross compiler and wine (apt)
#   deps    builds minizip, libsodium, libxml2, libcsv and GoogleTest for Windows from
#           Debian's sources into a cache outside the repository (reused when present)
#   core    cross-builds the Qt-free libraries, vaultrix-cli.exe and their tests into build-win/
#   test    runs the Qt-free tests through CTest with wine as the emulator, then the
#           command-line round trips against the Linux build (build/, built when missing)
#   gui     scripts/build-windows-gui.sh, when it exists (the desktop program)
#
# The cache lives in ${VRX_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vaultrix-win}; delete it
# to rebuild everything from scratch. VRX_WIN_BUILD_DIR (build-win) and VRX_BUILD_DIR (build,
# the Linux build the round trips use) name the build directories, VRX_JOBS the parallel jobs.
# The wine prefix lives in the Windows build directory; no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

MINGW=x86_64-w64-mingw32
CACHE="${VRX_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vaultrix-win}"
# Bump when the way the libraries are built changes, so an old cache is not reused.
DEPS_REV=1
DEPS="$CACHE/deps-$DEPS_REV"
BUILD_WIN="${VRX_WIN_BUILD_DIR:-$ROOT/build-win}"
LINUX_BUILD="${VRX_BUILD_DIR:-$ROOT/build}"
JOBS="${VRX_JOBS:-$(nproc)}"
export WINEDEBUG=-all
export WINEPREFIX="$BUILD_WIN/wineprefix"
export VRX_WIN_DEPS="$DEPS"

log() { printf '== %s\n' "$*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

stage_tools() {
    local packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev
                    ninja-build cmake pkg-config make autoconf automake libtool)
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        log "installing ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
            -o DPkg::Lock::Timeout=600 "${missing[@]}"
    fi
}

# Fetches the Debian source package $1 into $CACHE/src with a private sources list, so the
# machine's own apt lists stay as they are; prints the unpacked directory.
debian_source() {
    local pkg=$1 src="$CACHE/src" apt
    mkdir -p "$src/lists/partial"
    if [ ! -f "$src/sources.list" ]; then
        # The deb-src twin of the machine's Debian archive.
        printf 'deb-src http://deb.debian.org/debian bookworm main\n' >"$src/sources.list"
    fi
    apt=(apt-get -o Dir::Etc::SourceList="$src/sources.list" -o Dir::Etc::SourceParts=/dev/null
         -o Dir::State::Lists="$src/lists" -o APT::Sandbox::User=root)
    if [ ! -f "$src/lists.stamp" ]; then
        "${apt[@]}" update >&2
        touch "$src/lists.stamp"
    fi
    local dir
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
    if [ -z "$dir" ]; then
        (cd "$src" && "${apt[@]}" source "$pkg" >&2)
        dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
    fi
    [ -n "$dir" ] || { echo "cannot get the source of $pkg" >&2; exit 1; }
    printf '%s\n' "$dir"
}

cross_cmake() {
    cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" "$@"
}

build_minizip() {
    local zlib out="$CACHE/scratch/minizip"
    zlib=$(debian_source zlib)
    rm -rf "$out" && mkdir -p "$out" "$DEPS/include/minizip" "$DEPS/lib/pkgconfig"
    # minizip is zlib's contrib/minizip, as Debian's libminizip; ioapi's Windows file
    # functions come from iowin32 and are not needed (the archive is read from memory).
    local f
    for f in ioapi zip unzip; do
        $MINGW-gcc-posix -O2 -DNOCRYPT=0 -D_LARGEFILE64_SOURCE -c \
            "$zlib/contrib/minizip/$f.c" -o "$out/$f.o"
    done
    $MINGW-ar rcs "$DEPS/lib/libminizip.a" "$out"/*.o
    cp "$zlib"/contrib/minizip/{ioapi,zip,unzip,crypt}.h "$DEPS/include/minizip/"
    cat >"$DEPS/lib/pkgconfig/minizip.pc" <<EOF
prefix=$DEPS
Name: minizip
Description: zip and unzip from zlib's contrib
Version: 1.2.13
Cflags: -I\${prefix}/include -I\${prefix}/include/minizip
Libs: -L\${prefix}/lib -lminizip -lz
EOF
}

build_autotools() { # name source-dir configure-args...
    local name=$1 srcdir=$2 out="$CACHE/scratch/$1"
    shift 2
    rm -rf "$out" && mkdir -p "$out"
    # Debian's source trees come without a configure script, or with one older than their
    # patches: generate it with this machine's autotools.
    (cd "$srcdir" && autoreconf -fi >/dev/null 2>&1)
    (cd "$out" && "$srcdir/configure" --host=$MINGW --prefix="$DEPS" --disable-shared \
        --enable-static CC=$MINGW-gcc-posix "$@" >/dev/null &&
        make -j"$JOBS" >/dev/null && make install >/dev/null)
}

build_libcsv() {
    local src out="$CACHE/scratch/libcsv"
    src=$(debian_source libcsv)
    rm -rf "$out" && mkdir -p "$out"
    $MINGW-gcc-posix -O2 -c "$src/libcsv.c" -I"$src" -o "$out/libcsv.o"
    $MINGW-ar rcs "$DEPS/lib/libcsv.a" "$out/libcsv.o"
    cp "$src/csv.h" "$DEPS/include/"
}

build_gtest() {
    local out="$CACHE/scratch/googletest"
    rm -rf "$out"
    cross_cmake -S /usr/src/googletest -B "$out" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF \
        >/dev/null
    cmake --build "$out" -j"$JOBS" >/dev/null
    cmake --install "$out" >/dev/null
}

stage_deps() {
    if [ -f "$DEPS/done" ]; then
        log "libraries for Windows: reusing $DEPS"
        return
    fi
    log "building the libraries for Windows into $DEPS"
    rm -rf "$DEPS" && mkdir -p "$DEPS/lib" "$DEPS/include"
    build_minizip
    # Static libsodium needs SODIUM_STATIC in every user, libxml2 LIBXML_STATIC: said in
    # their pkg-config files so CMake's imported targets carry it.
    build_autotools libsodium "$(debian_source libsodium)"
    sed -i 's/^Cflags: .*/& -DSODIUM_STATIC/' "$DEPS/lib/pkgconfig/libsodium.pc"
    build_autotools libxml2 "$(debian_source libxml2)" --without-python --without-lzma \
        --without-zlib --without-iconv --without-icu --without-http --without-ftp \
        --without-threads --without-debug
    sed -i 's/^Cflags: .*/& -DLIBXML_STATIC/' "$DEPS/lib/pkgconfig/libxml-2.0.pc"
    build_libcsv
    build_gtest
    touch "$DEPS/done"
}

stage_core() {
    log "cross-building the Qt-free core into $BUILD_WIN"
    cross_cmake -S "$ROOT" -B "$BUILD_WIN" -DCMAKE_INSTALL_PREFIX="$BUILD_WIN/install" \
        -DVRX_WIN_DEPS="$DEPS" -DVRX_BUILD_GUI=OFF -DVRX_BUILD_BENCH=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine)" \
        -DVRX_LINUX_CLI="$LINUX_BUILD/bin/vaultrix-cli" >/dev/null
    cmake --build "$BUILD_WIN" -j"$JOBS"
}

wine_ready() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        log "creating the wine prefix"
        wine wineboot -i >/dev/null 2>&1
    fi
    # One server for every test program: start-up then costs milliseconds. A server still
    # running (wineboot's, or one an earlier run left) cannot be made persistent: end it first.
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p
    # The server's background programs start with the first Windows program and keep that
    # program's output open: start them here, writing nowhere, or CTest would wait on them for
    # ever when listing the tests.
    wine cmd /c exit </dev/null >/dev/null 2>&1
}

stage_test() {
    # The round trips need the Linux command-line tool beside the Windows one.
    if [ ! -f "$LINUX_BUILD/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$LINUX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$LINUX_BUILD" -j"$JOBS" --target vaultrix-cli >/dev/null
    wine_ready
    log "running the Qt-free tests under wine"
    # The desktop tests among them drive wine on a private X server: like the Linux display
    # tests they get a second and third try; the rest runs once.
    (cd "$BUILD_WIN" && ctest --output-on-failure -j"$JOBS" -LE "posix|display" &&
        ctest --output-on-failure -L display -LE posix --repeat until-pass:3)
}

stage_gui() {
    if [ -x "$ROOT/scripts/build-windows-gui.sh" ]; then
        "$ROOT/scripts/build-windows-gui.sh"
    fi
}

main() {
    local stages=("$@")
    [ ${#stages[@]} -gt 0 ] || stages=(tools deps core test gui)
    local s
    for s in "${stages[@]}"; do
        case "$s" in
        tools | deps | core | test | gui) "stage_$s" ;;
        *) echo "unknown stage: $s" >&2; exit 2 ;;
        esac
    done
    if [ -f "$WINEPREFIX/system.reg" ]; then wineserver -k 2>/dev/null || true; fi
}

main "$@"
