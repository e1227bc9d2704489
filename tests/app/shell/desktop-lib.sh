# Helpers of the desktop tests (sourced, under with-xvfb.sh): results, waiting for the
# program's windows and reading where they are and how they are stacked.
fail=0
check() { # description, command...
    local what="$1"
    shift
    if "$@" >/dev/null; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
die() { echo "FAILED: $*"; exit 1; }

window_size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
wait_window() { # pid name-regex [WxH]: the first visible window of pid that matches
    # Filtered by hand: xdotool's --name does not see the tray icon's name.
    for _ in $(seq 1 100); do
        for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
            xdotool getwindowname "$id" 2>/dev/null | grep -Eq "$2" || continue
            if [ -z "${3:-}" ] || [ "$(window_size "$id")" = "$3" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}
geometry() { # id -> "X Y W H" on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
unmapped() { # id: no longer on the screen (within 3 s)
    for _ in $(seq 1 30); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.1
    done
    return 1
}
above() { # upper lower: upper comes later in the window manager's stacking order
    local pos_u=-1 pos_l=-1 i=0
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        [ "$((w))" = "$(($1))" ] && pos_u=$i
        [ "$((w))" = "$(($2))" ] && pos_l=$i
        i=$((i + 1))
    done
    [ "$pos_u" -gt "$pos_l" ] && [ "$pos_l" -ge 0 ]
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ]; }
near() { # a b tolerance
    local d=$(($1 - $2))
    [ "${d#-}" -le "$3" ]
}
# The access password "demo" into the log-in dialog of the program $app.
sign_in() {
    local dlg
    dlg=$(wait_window "$app" '^Vaultrix$' 340x143) || return 1
    xdotool windowactivate --sync "$dlg" >/dev/null 2>&1
    sleep 0.3
    xdotool type --delay 30 demo
    xdotool key Return
}
