# Helpers of the desktop tests under wine (sourced, run under with-xvfb.sh). WINEPREFIX names
# the tests' own prefix: its server is started on this test's display and stopped at the end.
for tool in wine wineserver winepath xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
: "${WINEPREFIX:?WINEPREFIX must name the wine prefix of the desktop tests}"
export WINEPREFIX
export WINEDEBUG=-all
# No installer dialogs for .NET and the HTML engine, which nothing here uses.
export WINEDLLOVERRIDES="mscoree,mshtml="

fail=0
check() { # description, command...
    local what="$1"
    shift
    if "$@" >/dev/null; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
die() { echo "FAILED: $*"; exit 1; }

wine_up() {
    wineserver -k 2>/dev/null || true # a server left on another display would own the windows
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wine wineboot -i >/dev/null 2>&1 || die "cannot create the wine prefix"
        # Wine's own Tahoma and friends, instead of a serif fallback.
        if [ -d /usr/share/wine/fonts ]; then
            cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
        fi
    fi
    wineserver -k 2>/dev/null || true # wineboot's server: it cannot be made persistent
    wineserver -w
    wineserver -p
}
wine_down() { wineserver -k 2>/dev/null || true; }
# A scratch folder $home for the test and a wine server on this display, both gone at exit.
wine_session() {
    home=$(mktemp -d)
    trap 'wine_down; rm -rf "$home"' EXIT
    wine_up
}
# The access password "demo" into the log-in dialog of vaultrix.exe.
wine_sign_in() {
    local login
    login=$(window_named '^Vaultrix$') || return 1
    xdotool windowactivate --sync "$login" >/dev/null 2>&1
    sleep 0.5
    xdotool type --delay 40 demo
    xdotool key Return
}

winpath() { winepath -w "$1" 2>/dev/null; }

# The first visible window whose title matches (within 30 s: wine starts slowly).
window_named() {
    for _ in $(seq 1 300); do
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
gone() { # title-regex: no visible window matches (within 5 s)
    for _ in $(seq 1 50); do
        [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0
        sleep 0.1
    done
    return 1
}
# Until the file holds exactly `want` (within `seconds`, default 10).
file_is() { # file want [seconds]
    for _ in $(seq 1 $((${3:-10} * 10))); do
        [ "$(cat "$1" 2>/dev/null)" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}
