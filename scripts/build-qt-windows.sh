#!/usr/bin/env bash
# Builds a static Qt (Core, Gui, Widgets) for x86_64-w64-mingw32 from Debian's own qt6-base
# source, with the installed Linux Qt of the same version as host tools. Debian ships no Qt
# for Windows; this keeps the Windows build on sources the rest of the build already trusts.
#
# The result lives in a cache outside the repository and is reused while its stamp matches;
# delete the folder to rebuild. Prints the install prefix on the last line of stdout.
#
#   VRX_WIN_CACHE   cache folder (default ${XDG_CACHE_HOME:-$HOME/.cache}/vaultrix-win)
#   VRX_QT_JOBS     parallel jobs (default: number of cores)
set -euo pipefail

cache="${VRX_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vaultrix-win}"
prefix="$cache/qt"
work="$cache/qt-src"
jobs="${VRX_QT_JOBS:-$(nproc)}"

host_version="$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)"
if [ -z "$host_version" ]; then
    echo "build-qt-windows: qt6-base-dev (the host tools) is not installed" >&2
    exit 1
fi
stamp="qt6-base $host_version static x86_64-w64-mingw32 r3"

if [ -f "$prefix/.vaultrix-stamp" ] && [ "$(cat "$prefix/.vaultrix-stamp")" = "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix dpkg-source cmake ninja; do
    if ! command -v "$tool" >/dev/null; then
        echo "build-qt-windows: $tool is missing (run scripts/setup.sh)" >&2
        exit 1
    fi
done

rm -rf "$work" "$prefix"
mkdir -p "$work"

# A private apt state: only the source list below is read, and nothing of the system's apt
# configuration or lists is touched (works without root).
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1"
)
apt-get "${apt_opts[@]}" -qq update
(
    cd "$work"
    # Same version as the host tools when bookworm still carries it, else bookworm's current.
    apt-get "${apt_opts[@]}" -qq source --only-source "qt6-base=$host_version" ||
        apt-get "${apt_opts[@]}" -qq source --only-source qt6-base
)
src="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)"
if [ -z "$src" ] || [ ! -f "$src/CMakeLists.txt" ]; then
    echo "build-qt-windows: the qt6-base source did not unpack" >&2
    exit 1
fi

host_cmake=/usr/lib/x86_64-linux-gnu/cmake
# OpenGL is switched off through INPUT_opengl=no: FEATURE_opengl=OFF alone leaves dynamic GL
# on, and the Windows platform plugin of 6.4.2 then does not compile (QOpenGLStaticContext).
cmake -G Ninja -S "$src" -B "$work/build" \
    -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix \
    -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix \
    -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
    -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32 \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DQt6HostInfo_DIR="$host_cmake/Qt6HostInfo" \
    -DBUILD_SHARED_LIBS=OFF \
    -DFEATURE_static_runtime=ON \
    -DQT_BUILD_EXAMPLES=OFF \
    -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF \
    -DFEATURE_network=OFF \
    -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF \
    -DINPUT_opengl=no \
    -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_testlib=ON \
    -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF \
    -DFEATURE_icu=OFF \
    -DFEATURE_zstd=OFF \
    -DFEATURE_openssl=OFF \
    -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_system_libb2=OFF
cmake --build "$work/build" -j "$jobs"
cmake --install "$work/build"
echo "$stamp" >"$prefix/.vaultrix-stamp"
# The sources and objects are large and not needed once installed.
rm -rf "$work"
echo "$prefix"
