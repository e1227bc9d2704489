#!/usr/bin/env bash
# The daily loop of the real program on a desktop (run under with-xvfb.sh --tray):
#   autofill-desktop-test.sh BIN_DIR TYPING_TARGET HOTKEY_PROBE
# Another program's log-in form is in front; Super+A (then Alt+A) brings up "Select a Password
# Item"; a click on the item and Enter ("Auto Complete" is the default button) type user name,
# Tab, password, Enter into that form, and Vaultrix steps back into the notification area.
# Locked, a double click on the tray icon and the hot key both ask for the access password
# first. The tray menu's "Exit" leaves the dated backup, an empty clipboard, free hot keys and
# no Workspace behind.
set -uo pipefail
bin="$1"
target_bin="$2"
probe="$3"
for tool in xdotool xwininfo xclip; do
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

main_hidden() {
    for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = " Vaultrix" ] && return 1
    done
    return 0
}
# The tray icon is the program's small window named "Vaultrix" (the log-in dialog shares the
# name, not the size).
tray_icon() { wait_window "$app" '^Vaultrix$' 22x22; }
main_window() { wait_window "$app" '^ Vaultrix$'; }

# A password file with one item that has a sequence, owned by "anna".
file="$home/Data/anna.vrx"
mkdir -p "$home/Data"
printf 'demo\ndemo\n' | "$bin/vaultrix-cli" create "$file" --user anna --hint "the usual" \
    --password-stdin >/dev/null || die "create the password file"
printf 'demo\nforum-2026\n' | "$bin/vaultrix-cli" add "$file" Forum --username anna_s \
    --sequence '<UserName><TAB><Password><Enter>' --password-stdin >/dev/null ||
    die "add the item"
cat >"$home/setting.set" <<INI
[Setting]
AutoBackup=1
LoadFile=1
ClearClip=1
ShowHint=1
PasswordPath=$home/Data
BackupPath=$home/Backup
[Last Login User]
UserName=anna
FilePath=$file
INI
day_before=$(LC_ALL=C date +%b-%d-%Y)

"$bin/vaultrix" &
app=$!
sign_in || die "no log-in dialog at start"
main_window >/dev/null || die "no main window after signing in"
sleep 0.5
check "signed in: the Workspace is unpacked" \
    test -n "$(ls -A "$home/runtime" 2>/dev/null | grep -vx Vaultrix.lock)"

# One round: a fresh log-in form in front, the hot key, the item chosen, what the form got.
autofill() { # round keys [locked]
    local round="$1" keys="$2" locked="${3:-}" typed="$home/typed-$1.txt" form select
    "$target_bin" "Sign in - Example Mail $round" "$typed" &
    targets+=($!)
    form=$(wait_window "$!" "Example Mail $round") || die "$round: no target window"
    xdotool windowmove "$form" 40 40
    xdotool windowactivate --sync "$form" >/dev/null 2>&1
    sleep 0.8
    xdotool key "$keys"
    if [ -n "$locked" ]; then
        sign_in || die "$round: locked, but the hot key did not ask for the password"
        echo "ok: $round: locked, the hot key asks for the access password"
    fi
    select=$(wait_window "$app" '^Select a Password Item$') || die "$round: no select dialog"
    echo "ok: $round: the hot key brings up the select dialog"
    xdotool windowactivate --sync "$select" >/dev/null 2>&1
    sleep 0.5
    # "Forum" is the second row of the tree (under "My Passwords:", below the search field);
    # a click on its label loads its sequence, Enter presses "Auto Complete".
    xdotool mousemove --window "$select" 95 67 click 1
    sleep 0.5
    xdotool key Return
    local want=$'anna_s\nforum-2026\nenter 1'
    for _ in $(seq 1 100); do
        [ "$(cat "$typed" 2>/dev/null)" = "$want" ] && break
        sleep 0.1
    done
    check "$round: user name, Tab, password, Enter typed into the form" \
        test "$(cat "$typed" 2>/dev/null)" = "$want"
    sleep 0.5
    check "$round: Vaultrix hidden afterwards" main_hidden
    check "$round: its icon is in the notification area" tray_icon
}

autofill super-a super+a
autofill alt-a alt+a

# Back from the tray without a password (not locked), then locked away with Alt+L.
icon=$(tray_icon) || die "no tray icon"
xdotool mousemove --window "$icon" 11 11 click --repeat 2 --delay 80 1
main=$(main_window) || die "double click did not bring the window back"
echo "ok: unlocked, a double click on the tray icon shows the window"
xdotool windowactivate --sync "$main" >/dev/null 2>&1
sleep 0.3
xdotool key alt+l
icon=$(tray_icon) || die "no tray icon after Lock"
check "locked: the window is hidden" main_hidden
xdotool mousemove --window "$icon" 11 11 click --repeat 2 --delay 80 1
if sign_in; then
    echo "ok: locked, a double click on the tray icon asks for the access password"
else
    check "locked, a double click on the tray icon asks for the access password" false
fi
main=$(main_window) || die "the right password did not bring the window back"
echo "ok: the right password shows the window"

# Locked again, the hot key asks for the password before the select dialog.
xdotool windowactivate --sync "$main" >/dev/null 2>&1
sleep 0.3
xdotool key alt+l
tray_icon >/dev/null || die "no tray icon after Lock"
autofill locked-super-a super+a locked

# The tray menu's last entry is "Exit"; another program holds the clipboard meanwhile.
printf 'secret text' | xclip -i -selection clipboard -loops 1 &
clip=$!
sleep 0.3
icon=$(tray_icon) || die "no tray icon before Exit"
xdotool mousemove --window "$icon" 11 11 click 3
sleep 0.8
xdotool key Up Return
for _ in $(seq 1 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
check "tray menu Exit ends the program" bash -c "! kill -0 $app 2>/dev/null"
wait "$app" 2>/dev/null
app=""
check "ClearClip=1: the clipboard is empty after Exit" \
    test -z "$(timeout 3 xclip -o -selection clipboard 2>/dev/null)"
kill "$clip" 2>/dev/null
wait "$clip" 2>/dev/null
check "the hot keys are free for other programs after Exit" "$probe"
day_after=$(LC_ALL=C date +%b-%d-%Y)
backup=""
for day in "$day_before" "$day_after"; do
    [ -f "$home/Backup/anna-$day.vrx" ] && backup="$home/Backup/anna-$day.vrx"
done
check "backup at exit written with the dated name (anna-$day_after.vrx)" test -n "$backup"
[ -n "$backup" ] && check "backup at exit is a copy of the password file" cmp -s "$backup" "$file"
# Only the single-instance lock file may stay in the runtime folder.
check "no Workspace left" test -z "$(ls -A "$home/runtime" 2>/dev/null | grep -vx Vaultrix.lock)"
exit $fail
