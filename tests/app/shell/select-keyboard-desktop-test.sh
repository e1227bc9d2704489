#!/usr/bin/env bash
# "Select a Password Item" from the keyboard, in the real program (run under with-xvfb.sh
# --tray):
#   select-keyboard-desktop-test.sh BIN_DIR TYPING_TARGET
# Super+A over another program's log-in form: the dialog opens on the item whose title fits
# the form's window, so Enter alone types it; typing part of another title into the search
# field and Enter types that one; an empty sequence brings up the warning above the dialog,
# and a click on its OK closes it.
set -uo pipefail
bin="$1"
target_bin="$2"
for tool in xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

home=$(mktemp -d)
app=""
targets=()
cleanup() {
    for t in "${targets[@]}"; do kill "$t" 2>/dev/null; done
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
export VRX_HOME="$home"
. "$(dirname "$0")/desktop-lib.sh"

gone() { # pid name-regex: no visible window of pid matches (within 3 s)
    for _ in $(seq 1 30); do
        local found=0
        for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
            xdotool getwindowname "$id" 2>/dev/null | grep -Eq "$2" && found=1
        done
        [ "$found" = 0 ] && return 0
        sleep 0.1
    done
    return 1
}
# The program's message box: named "Vaultrix" like its tray icon, but larger.
message_box() {
    for _ in $(seq 1 100); do
        for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = Vaultrix ] || continue
            read -r _ _ w _ <<<"$(geometry "$id")"
            [ "$w" -gt 100 ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# A password file with three items, each with the usual sequence, owned by "anna".
file="$home/Data/anna.vrx"
mkdir -p "$home/Data"
printf 'demo\ndemo\n' | "$bin/vaultrix-cli" create "$file" --user anna --password-stdin \
    >/dev/null || die "create the password file"
add() { # title user password
    printf 'demo\n%s\n' "$3" | "$bin/vaultrix-cli" add "$file" "$1" --username "$2" \
        --sequence '<UserName><TAB><Password><Enter>' --password-stdin >/dev/null ||
        die "add the item $1"
}
add "Example Mail" anna_m mail-pw
add Forum anna_f forum-pw
add "Work VPN" anna_w vpn-pw
cat >"$home/setting.set" <<INI
[Setting]
LoadFile=1
ShowHint=0
PasswordPath=$home/Data
BackupPath=$home/Backup
[Last Login User]
UserName=anna
FilePath=$file
INI

"$bin/vaultrix" &
app=$!
sign_in || die "no log-in dialog at start"
wait_window "$app" '^ Vaultrix$' >/dev/null || die "no main window after signing in"
sleep 0.5

# A log-in form of another program in front, then Super+A; sets $typed to the form's output
# file and $select to the select dialog (no subshell: the forms must be stopped at the end).
form_and_hotkey() { # round window-title
    local form
    typed="$home/typed-$1.txt"
    "$target_bin" "$2" "$typed" &
    targets+=($!)
    form=$(wait_window "$!" "^$2\$") || die "$1: no target window"
    xdotool windowmove "$form" 40 40
    xdotool windowactivate --sync "$form" >/dev/null 2>&1
    sleep 0.8
    xdotool key super+a
    select=$(wait_window "$app" '^Select a Password Item$') || die "$1: no select dialog"
    sleep 0.5
}
expect_typed() { # round file user password
    local want="$3"$'\n'"$4"$'\nenter 1'
    for _ in $(seq 1 100); do
        [ "$(cat "$2" 2>/dev/null)" = "$want" ] && break
        sleep 0.1
    done
    check "$1: the form received $3 and $4" test "$(cat "$2" 2>/dev/null)" = "$want"
    sleep 0.5
}

# Best match: the item the window's title names is chosen already; Enter is enough.
form_and_hotkey mail "Example Mail - Sign in"
xdotool key Return
expect_typed mail "$typed" anna_m mail-pw
form_and_hotkey forum "Forum login - Browser"
xdotool key Return
expect_typed forum "$typed" anna_f forum-pw

# Keyboard only: a window that names no item; part of the title in the search, Enter.
form_and_hotkey search "Remote access - Company portal"
xdotool type --delay 40 vpn
sleep 0.3
xdotool key Return
expect_typed search "$typed" anna_w vpn-pw

# Nothing matches the search: the box is empty and the warning must come above the dialog.
form_and_hotkey warning "Notes"
xdotool type --delay 40 zzz
sleep 0.3
xdotool key Return
warning=$(message_box) || die "no warning for the empty sequence"
sleep 0.5
check "the warning is above the select dialog" above "$warning" "$select"
check "the warning is the active window" active_is "$warning"
# Its only button, OK, sits at the bottom right.
read -r wx wy ww wh <<<"$(geometry "$warning")"
xdotool mousemove $((wx + ww - 50)) $((wy + wh - 25)) click 1
check "a click on OK closes the warning" unmapped "$warning"
check "the select dialog stays open" wait_window "$app" '^Select a Password Item$'
xdotool windowactivate --sync "$select" >/dev/null 2>&1
xdotool key Escape
check "Escape closes the select dialog" gone "$app" '^Select a Password Item$'
exit $fail
