#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again; works as root
# without sudo, or as a user with sudo.
set -euo pipefail

PACKAGES=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev libminizip-dev zlib1g-dev
    libx11-dev libxcb1-dev libxtst-dev libxkbcommon-dev
    libssl-dev libsodium-dev libgtest-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils x11-xkb-utils openbox trayer xclip
    clang clang-format libclang-rt-14-dev zip unzip python3 imagemagick
    libxml2-dev libcsv-dev keepassxc
    dpkg-dev file lintian desktop-file-utils appstream librsvg2-bin scdoc bash-completion man-db
    qt6-qpa-plugins
    dosfstools fusefat
    dbus-daemon dbus-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
