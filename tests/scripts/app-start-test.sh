#!/usr/bin/env bash
# vaultrix on a real X display (run under with-xvfb.sh):
#   app-start-test.sh BIN_DIR
# A fresh start shows the main window; a second start shows "Vaultrix is running! " in a
# box of its own and ends, while the first copy keeps its one window; Escape then ends the
# first copy. The running program writes no core file (its memory holds passwords).
set -uo pipefail
bin="$1/vaultrix"
home=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Visible windows of a process whose name matches; waits up to 10 s for the first.
windows_of() {
    local pid=$1 name=$2
    for _ in $(seq 1 100); do
        local ids
        ids=$(xdotool search --onlyvisible --pid "$pid" --name "$name" 2>/dev/null)
        if [ -n "$ids" ]; then echo "$ids"; return 0; fi
        sleep 0.1
    done
    return 1
}

VRX_HOME="$home" "$bin" &
first=$!
pids+=("$first")
windows_of "$first" '^ Vaultrix$' >/dev/null || fail "the main window did not appear"
sleep 0.5
[ -f "$home/setting.set" ] || fail "setting.set was not created"
grep -Eq '^Max core file size +0 +0 ' "/proc/$first/limits" ||
    fail "core files are allowed: $(grep -E '^Max core' "/proc/$first/limits")"

VRX_HOME="$home" "$bin" &
second=$!
pids+=("$second")
box=$(windows_of "$second" '^Vaultrix$' | tail -n1) || fail "the second copy showed no message"
sleep 0.5
xdotool windowactivate --sync "$(windows_of "$second" '^Vaultrix$' | tail -n1)" 2>/dev/null
xdotool key Return
for _ in $(seq 1 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second copy did not end"
wait "$second"
[ $? -eq 1 ] || fail "the second copy did not report its refusal"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
main=$(windows_of "$first" '^ Vaultrix$' | tail -n1) || fail "the first copy's window is gone"

xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key Escape
for _ in $(seq 1 50); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
kill -0 "$first" 2>/dev/null && fail "Escape did not end the program"
wait "$first"
echo "PASS"
