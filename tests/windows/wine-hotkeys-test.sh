#!/usr/bin/env bash
# The Windows backend on its own, under wine on Xvfb:
#   wine-hotkeys-test.sh HOTKEY_TYPER TYPING_TARGET CLI
# A Windows log-in form is in front; Super+A (then, in a second round, Alt+A) reaches the
# program that registered both through the message loop; it sees the form as the window in
# front (title, class, its two edit controls) and types a text with a Tab, characters the US
# layout has (shifted or not) and characters it lacks (sent as Unicode packets) into it.
# Then vaultrix-cli.exe keys type types key text with named keys into the same form.
set -uo pipefail
typer="$1"
target="$2"
cli="$3"
. "$(dirname "$0")/wine-lib.sh"

wine_session

round() { # name keys hot-key-id
    local name="$1" keys="$2" id="$3" typed="$home/typed-$1.txt" report="$home/report-$1.txt" form
    wine "$typer" $'anna_S\tP@ss wörd€😀' "$(winpath "$report")" &
    wine "$target" "Sign in - $name" "$(winpath "$typed")" &
    form=$(window_named "^Sign in - $name\$") || die "$name: no target window"
    file_is "$report" "registered win 1 alt 1" 30 ||
        die "$name: the hot keys were not registered: $(cat "$report" 2>/dev/null)"
    xdotool windowactivate --sync "$form" >/dev/null 2>&1
    sleep 0.5
    xdotool key "$keys"
    check "$name: the form received the text, Tab between the fields" \
        file_is "$typed" $'anna_S\nP@ss wörd€😀\nenter 0'
    check "$name: the press of its hot key arrived" grep -qx "pressed $id" "$report"
    check "$name: the form was in front" grep -qx "front Sign in - $name" "$report"
    check "$name: the form's class name" grep -qx "class VrxTypingTarget" "$report"
    check "$name: the form is among the top-level windows" grep -qx "listed 1" "$report"
    check "$name: the texts of its two edit controls" \
        test "$(grep -c '^child \[\]$' "$report")" = 2
    xdotool key Return # the form stays in front
    check "$name: Enter after typing reaches the form" file_is "$typed" $'anna_S\nP@ss wörd€😀\nenter 1'
}
round super-a super+a 1
round alt-a alt+a 2

typed="$home/typed-cli.txt"
wine "$target" "Sign in - cli" "$(winpath "$typed")" &
form=$(window_named '^Sign in - cli$') || die "cli: no target window"
xdotool windowactivate --sync "$form" >/dev/null 2>&1
sleep 0.5
check "cli: keys type ends with 0" \
    wine "$cli" keys type --title "Sign in - cli" --exact 'anna_S<TAB>P@ss word!<ENTER>'
check "cli: the form received the text and Enter" file_is "$typed" $'anna_S\nP@ss word!\nenter 1'
check "cli: no window of that title, typing stops with 1" \
    test "$(wine "$cli" keys type --title "No such window" --exact abc >/dev/null 2>&1; echo $?)" = 1
exit $fail
