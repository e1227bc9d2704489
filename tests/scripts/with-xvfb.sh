#!/usr/bin/env bash
# Runs a command on a private X display with a window manager, and optionally a tray host:
#   with-xvfb.sh [--tray] [--layout us] -- COMMAND [ARGS...]
# Starts Xvfb and openbox (and trayer), waits until the window manager is up, runs the
# command with DISPLAY and a fresh XDG_RUNTIME_DIR, then stops everything it started.
# Exits 77 (skipped) when Xvfb or openbox is not installed.
set -uo pipefail

tray=0
layout=""
while [ $# -gt 0 ]; do
    case "$1" in
        --tray) tray=1; shift ;;
        --layout) layout="$2"; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done

for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed" >&2
        exit 77
    fi
done

workdir=$(mktemp -d)
chmod 700 "$workdir"
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
    done
    for p in "${pids[@]}"; do
        wait "$p" 2>/dev/null
    done
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.1
done
if [ ! -s "$workdir/display" ]; then
    echo "Xvfb did not start" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$workdir/display")"
export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# openbox runs its --startup command once it has finished starting; windows mapped
# before that (even after _NET_SUPPORTING_WM_CHECK is set) were seen never to be managed.
openbox --sm-disable --startup "touch $workdir/wm-ready" >"$workdir/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    if [ -e "$workdir/wm-ready" ] &&
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
    fi
    sleep 0.1
done

# Only now: the server resets its keyboard map when its last client leaves, and before the
# window manager was connected setxkbmap was that client.
if [ -n "$layout" ]; then
    if ! command -v setxkbmap >/dev/null 2>&1; then
        echo "SKIP: setxkbmap is not installed" >&2
        exit 77
    fi
    setxkbmap "$layout" || exit 1
fi

if [ "$tray" = 1 ]; then
    if ! command -v trayer >/dev/null 2>&1; then
        echo "SKIP: trayer is not installed" >&2
        exit 77
    fi
    trayer --edge top --align right --widthtype request --height 24 >"$workdir/trayer.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 50); do
        xprop -root 2>/dev/null | grep -q '_NET_SYSTEM_TRAY' && break
        xprop -name panel >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 0.3
fi

"$@"
status=$?
exit $status
