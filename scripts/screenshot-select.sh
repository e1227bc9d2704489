#!/usr/bin/env bash
# Makes docs/select-item.png and docs/select-search.png: Super+A pressed over a log-in form of
# another program brings up "Select a Password Item", opened on the item whose title fits the
# form's window; then the same over another form, with part of a title typed into the search
# field. Private X display (Xvfb + openbox + trayer); needs a build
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
out_search="$root/docs/select-search.png"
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

# Another program's log-in form in front, then the hot key; prints the select dialog's id.
form_and_hotkey() { # window-title
    [ -n "$target" ] && kill "$target" 2>/dev/null
    "$target_bin" "$1" "$home/typed.txt" &
    target=$!
    form=$(wait_window "$target" "$1")
    xdotool windowmove "$form" 60 60
    xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
    sleep 0.8
    xdotool key super+a
    wait_window "$app" '^Select a Password Item$'
}
mkdir -p "$(dirname "$out")"

form_and_hotkey "Forum - Sign in" >/dev/null
sleep 0.8
import -window root -crop 960x700+0+0 "$out"
echo "wrote $out"
xdotool key Escape
sleep 0.8

form_and_hotkey "Sign in - Example Mail" >/dev/null
sleep 0.5
xdotool type --delay 60 wo
sleep 0.8
import -window root -crop 960x700+0+0 "$out_search"
echo "wrote $out_search"
