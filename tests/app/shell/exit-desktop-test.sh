#!/usr/bin/env bash
# The exit actions of the real program, ended by SIGTERM as a logout or `kill` does:
#   exit-desktop-test.sh VAULTRIX HOTKEY_PROBE
# With "ClearClip" "1" the clipboard, held by another program, is empty afterwards and with
# "0" it keeps its content; the Workspace is gone; the hot keys are free for others again.
set -uo pipefail
vaultrix="$1"
probe="$2"
for tool in xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail=0
check() { # description, command...
    local what="$1"; shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}

for clear in 1 0; do
    mkdir -p "$home/runtime"
    printf '[Setting]\nClearClip=%s\nShowHint=1\nLoadFile=0\n' "$clear" >"$home/setting.set"
    "$vaultrix" --home "$home" &
    pid=$!
    # Up when its hot keys are taken.
    for _ in $(seq 1 100); do
        "$probe" >/dev/null 2>&1 || break
        sleep 0.1
    done
    check "ClearClip=$clear: hot keys held while running" test "$("$probe" >/dev/null 2>&1; echo $?)" = 1
    workspace="$home/runtime/Vrx"
    mkdir -p "$workspace/Mail" && echo x >"$workspace/Mail/left.itm"

    printf 'secret text' | xclip -i -selection clipboard -loops 1 &
    clip=$!
    sleep 0.3
    kill -TERM "$pid"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    check "ClearClip=$clear: ended by SIGTERM" bash -c "! kill -0 $pid 2>/dev/null"
    wait "$pid" 2>/dev/null
    check "ClearClip=$clear: Workspace deleted" test ! -e "$workspace"
    check "ClearClip=$clear: hot keys free again" "$probe"
    got=$(timeout 3 xclip -o -selection clipboard 2>/dev/null)
    if [ "$clear" = 1 ]; then
        check "ClearClip=1: clipboard emptied" test -z "$got"
    else
        check "ClearClip=0: clipboard kept" test "$got" = "secret text"
    fi
    kill "$clip" 2>/dev/null
    wait "$clip" 2>/dev/null
done
exit $fail
