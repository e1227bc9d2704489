#!/usr/bin/env bash
# The first start of the real program under a window manager (run under with-xvfb.sh):
#   first-start-desktop-test.sh BIN_DIR
# A new user's first minutes: the first drag of the window (it moves with the pointer), "Add
# User" (its dialog centred over the window), then the Add menu and the tree's context menu,
# each of which must open where the pointer clicked, and help from the item editor, which must
# be the active window above every dialog, inside the screen, and answer clicks while the
# editor is still open.
set -uo pipefail
bin="$1"
for tool in xdotool xwininfo xprop import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

home=$(mktemp -d)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
export VRX_HOME="$home"
. "$(dirname "$0")/desktop-lib.sh"

# The program's open popup menu: an unmanaged window of its own that is mapped.
popup_menu() {
    for _ in $(seq 1 30); do
        for id in $(xwininfo -root -children | awk '/"vaultrix"/ { print $1 }'); do
            local info
            info=$(xwininfo -id "$id" 2>/dev/null) || continue
            echo "$info" | grep -q 'Map State: IsViewable' || continue
            echo "$info" | grep -q 'Override Redirect State: yes' || continue
            [ "$(echo "$info" | awk '/Width:/ { print $2 }')" -gt 40 ] || continue
            echo "$id"
            return 0
        done
        sleep 0.1
    done
    return 1
}
pointer() { xdotool getmouselocation --shell | awk -F= '/^X=/ { x = $2 } /^Y=/ { y = $2 } END { print x, y }'; }

"$bin/vaultrix" &
app=$!
main=$(wait_window "$app" '^ Vaultrix$') || die "no main window at the first start"
sleep 0.8
read -r mx my mw mh <<<"$(geometry "$main")"

# The first drag by the background (the name strip on the right edge) moves the window by
# just as much as the pointer moved.
xdotool mousemove $((mx + mw - 12)) $((my + mh / 2)) mousedown 1
sleep 0.3
xdotool mousemove_relative --sync 40 30
sleep 0.3
xdotool mousemove_relative --sync 20 10
sleep 0.3
xdotool mouseup 1
sleep 0.5
read -r nx ny _ _ <<<"$(geometry "$main")"
check "the first drag moves the window with the pointer ($mx,$my -> $nx,$ny)" \
    bash -c "$(declare -f near); near $nx $((mx + 60)) 4 && near $ny $((my + 40)) 4"
mx=$nx
my=$ny

# "Add User": its dialog is centred over the main window.
xdotool windowactivate --sync "$main" >/dev/null 2>&1
xdotool key alt+u
dlg=$(wait_window "$app" '^Add New User$') || die "Add User opened no dialog"
sleep 0.5
read -r dx dy dw dh <<<"$(geometry "$dlg")"
check "the new-user dialog is centred over the main window" \
    bash -c "$(declare -f near); near $((dx + dw / 2)) $((mx + mw / 2)) 40 && near $((dy + dh / 2)) $((my + mh / 2)) 60"
xdotool type --delay 20 anna
xdotool key Tab
xdotool type --delay 20 demo
xdotool key Tab
xdotool type --delay 20 demo
xdotool key Return
for _ in $(seq 1 50); do [ -f "$home/Data/anna.vrx" ] && break; sleep 0.1; done
[ -f "$home/Data/anna.vrx" ] || die "Add User made no password file"
sleep 0.8

# The Add menu (Alt+A is the auto-fill hot key, so the mouse it is). The Add button is the
# third of the strip, about 218 px from the window's left edge and 18 px down.
xdotool windowactivate --sync "$main" >/dev/null 2>&1
xdotool mousemove $((mx + 218)) $((my + 18)) click 1
if menu=$(popup_menu); then
    read -r ax ay _ _ <<<"$(geometry "$menu")"
    read -r px py <<<"$(pointer)"
    check "the Add menu opens just below the clicked button (menu $ax,$ay, pointer $px,$py)" \
        bash -c "$(declare -f near); near $ax $px 60 && [ $ay -ge $py ] && near $ay $py 30"
else
    check "a click on the Add button opens its menu" false
fi
xdotool key Escape
sleep 0.3

# The context menu: a right click on the root node's label (the first row of the tree, about
# 270 px from the window's left edge and 78 px down) opens it with its corner at the pointer.
xdotool mousemove $((mx + 270)) $((my + 78)) click 3
if menu=$(popup_menu); then
    read -r cx cy _ _ <<<"$(geometry "$menu")"
    read -r px py <<<"$(pointer)"
    check "the context menu opens at the right click (menu $cx,$cy, pointer $px,$py)" \
        bash -c "$(declare -f near); near $cx $px 3 && near $cy $py 3"
else
    check "a right click on the root node opens the context menu" false
fi

# "Add New Password Item" from the context menu, then the editor's Help.
xdotool key Down Down Down Return
editor=$(wait_window "$app" '^Add New Password Item$') || die "no item editor"
sleep 0.5
xdotool key alt+h
help=$(wait_window "$app" '^Auto-complete$') || die "Help opened nothing"
sleep 0.8
check "help is the active window" active_is "$help"
check "help is above the item editor" above "$help" "$editor"
check "help is above the main window" above "$help" "$main"
read -r hx hy hw hh <<<"$(geometry "$help")"
check "help lies inside the 1280x1024 screen ($hx,$hy ${hw}x$hh)" \
    bash -c "[ $hx -ge 0 ] && [ $hy -ge 0 ] && [ $((hx + hw)) -le 1280 ] && [ $((hy + hh)) -le 1024 ]"
# It takes clicks while the editor stays open: "Contents" (its first button) turns the page.
xdotool mousemove $((hx + 30)) $((hy + 22)) click 1
sleep 0.5
check "help answers a click while the editor is open" wait_window "$app" '^Vaultrix Help$'
check "the item editor is still open" wait_window "$app" '^Add New Password Item$'

# Closing the editor leaves the help window open.
xdotool windowactivate --sync "$editor" >/dev/null 2>&1
xdotool key Escape
sleep 0.8
check "help stays open after the editor closes" wait_window "$app" '^Vaultrix Help$'
exit $fail
