#!/usr/bin/env bash
# Makes docs/select-item.png: Super+A pressed over a log-in form of another program brings up
# "Select a Password Item". Private X display (Xvfb + openbox + trayer); needs a build
# (scripts/build.sh, with the tests) and ImageMagick's `import`.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "${1:-}" != "--inside" ]; then
    exec tests/scripts/with-xvfb.sh --tray -- "$root/scripts/screenshot-select.sh" --inside
fi

bin="${VRX_BIN_DIR:-$root/build/bin}"
target_bin="${VRX_TARGET:-$root/build/tests/platform/vrx_typing_target}"
out="$root/docs/select-item.png"
target=""
home=$(mktemp -d)
app=""
cleanup() {
    [ -n "$target" ] && kill "$target" 2>/dev/null
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
export VRX_HOME="$home"

. "$root/scripts/screenshot-common.sh"
wait_window "$app" '^ Vaultrix$' >/dev/null
sleep 0.5

# Another program's log-in form in front, then the hot key.
"$target_bin" "Sign in - Example Mail" "$home/typed.txt" &
target=$!
form=$(wait_window "$target" 'Sign in')
xdotool windowmove "$form" 60 60
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
sleep 0.8
xdotool key super+a
select=$(wait_window "$app" '^Select a Password Item$')
sleep 0.8
mkdir -p "$(dirname "$out")"
import -window root -crop 960x700+0+0 "$out"
echo "wrote $out"

