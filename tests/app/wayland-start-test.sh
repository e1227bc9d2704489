#!/usr/bin/env bash
# Started where only Wayland is available (WAYLAND_DISPLAY set, no DISPLAY; Qt's offscreen
# platform stands in for the compositor), vaultrix runs, shows its window and says once that
# auto-fill needs X11; vaultrix-cli keys type ends with a clear error.
#   wayland-start-test.sh BIN_DIR
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime"
status=0
fail() {
    echo "FAIL: $*"
    status=1
}
wayland() {
    env -u DISPLAY WAYLAND_DISPLAY=wayland-vrx-test XDG_RUNTIME_DIR="$tmp/runtime" \
        VRX_HOME="$tmp/home" "$@"
}

wayland QT_QPA_PLATFORM=offscreen VRX_QUIT_WHEN_SHOWN=1 timeout -k 5 60 "$bin/vaultrix" \
    >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 0 ] || fail "vaultrix ended with $rc: $(cat "$tmp/err")"
notices=$(grep -c 'need an X11 session or XWayland, so auto-fill is off' "$tmp/err")
[ "$notices" = 1 ] || fail "the auto-fill notice came $notices times: $(cat "$tmp/err")"
[ -f "$tmp/home/setting.set" ] || fail "vaultrix did not get as far as its settings"

wayland "$bin/vaultrix-cli" keys type --title Anything abc >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 3 ] || fail "keys type ended with $rc, not 3 (no X display)"
grep -q 'needs an X11 session or XWayland' "$tmp/err" || fail "keys type said: $(cat "$tmp/err")"

[ $status -eq 0 ] && echo "PASS: Wayland without X11: the program runs and says why auto-fill is off"
exit $status
