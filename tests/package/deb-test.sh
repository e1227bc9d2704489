#!/usr/bin/env bash
# The Debian package end to end on this machine: it builds from the build tree, lintian finds
# no error, it installs with apt-get, the installed programs run from /usr/bin with a fresh
# HOME and keep their files in the XDG places, the man pages render, the completion completes,
# the help pages are found, and removing the package leaves no file behind.
#   deb-test.sh SOURCE_DIR BUILD_DIR
# Needs root (apt-get); the package is removed again whatever happens.
set -uo pipefail
src=$1
build=$(realpath "$2")

skip() {
    echo "SKIP: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian apt-get man; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done
[ -f /usr/share/bash-completion/bash_completion ] || skip "bash-completion is not installed"
if dpkg-query -W -f='${Status}' vaultrix 2>/dev/null | grep -q 'ok installed'; then
    skip "a vaultrix package is already installed here; leaving it alone"
fi

tmp=$(mktemp -d)
installed=0
status=0
apt() { apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }
cleanup() {
    # The package must not stay: tests of other build trees would find /usr/bin/vaultrix.
    [ $installed -eq 1 ] && apt remove --purge vaultrix >/dev/null 2>&1
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    status=1
}

# --- build ---------------------------------------------------------------------------------
VRX_BUILD_DIR=$build "$src/scripts/package.sh" --no-build "$tmp/out" || {
    echo "FAIL: scripts/package.sh"
    exit 1
}
deb=$(ls "$tmp"/out/vaultrix_*.deb)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Package)" = vaultrix ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not the project's $version"
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | awk '{ print $1 }')
for lib in libc6 libqt6widgets6 libminizip1 libx11-6 libxtst6; do
    grep -qx "$lib" <<<"$depends" || fail "Depends lacks $lib (shlibdeps): $depends"
done

dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$tmp/contents"
expect=(/usr/bin/vaultrix /usr/bin/vaultrix-cli /usr/share/vaultrix/help/index.htm
    "/usr/share/vaultrix/help/How to use/AutoComplete.htm"
    /usr/share/applications/vaultrix.desktop /usr/share/icons/hicolor/scalable/apps/vaultrix.svg
    /usr/share/man/man1/vaultrix.1.gz /usr/share/man/man1/vaultrix-cli.1.gz
    /usr/share/bash-completion/completions/vaultrix-cli
    /usr/share/doc/vaultrix/copyright /usr/share/doc/vaultrix/changelog.gz)
for size in 16 32 48 64 128 256; do
    expect+=("/usr/share/icons/hicolor/${size}x$size/apps/vaultrix.png")
done
for f in "${expect[@]}"; do
    grep -qxF "$f" "$tmp/contents" || fail "the package lacks $f"
done
grep -q '^/usr/share/metainfo/.*\.metainfo\.xml$' "$tmp/contents" || fail "no metainfo file"

# --- lintian: no error; warnings are shown -------------------------------------------------
lintian --fail-on error --info "$deb" || fail "lintian reports errors"

# --- install -------------------------------------------------------------------------------
# Which of the package's directories exist already (/usr/bin and the like stay after removal).
while IFS= read -r p; do
    [ -e "$p" ] && echo "$p"
done <"$tmp/contents" >"$tmp/existing"
installed=1
apt install --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1 || {
    cat "$tmp/apt.log"
    echo "FAIL: apt-get install"
    exit 1
}
dpkg -L vaultrix >"$tmp/listed"

home=$tmp/home
mkdir -p "$home" "$tmp/runtime" "$tmp/cwd"
chmod 700 "$tmp/runtime"
# A fresh user: only HOME and the runtime directory, no VRX_HOME or XDG_* of the caller.
run() {
    (cd "$tmp/cwd" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$tmp/runtime" \
        LANG=C.UTF-8 "$@")
}

run vaultrix --version | grep -q "^Vaultrix $version" || fail "vaultrix --version"
run vaultrix-cli --version | grep -q "$version" || fail "vaultrix-cli --version"
run vaultrix --help | grep -qx 'Help pages: /usr/share/vaultrix/help' ||
    fail "the installed program does not find its help pages: $(run vaultrix --help | tail -n1)"

printf 'access-pw\n' | run vaultrix-cli create anna.vrx --user anna --password-stdin ||
    fail "vaultrix-cli create"
printf 'access-pw\n' | run vaultrix-cli mkdir anna.vrx Bank --password-stdin || fail "mkdir"
printf 'access-pw\nitem-pw\n' |
    run vaultrix-cli add anna.vrx Bank/Home --username ann --password-stdin || fail "add"
listing=$(printf 'access-pw\n' | run vaultrix-cli ls anna.vrx --password-stdin)
[ "$listing" = $'Bank/\nBank/Home' ] || fail "ls printed: $listing"
[ -f "$home/.config/vaultrix/setting.set" ] || fail "no setting.set in \$XDG_CONFIG_HOME/vaultrix"
[ -f "$home/.config/vaultrix/Vaultrix.INI" ] || fail "no user list in \$XDG_CONFIG_HOME/vaultrix"

# The desktop program of a new user starts, shows its window and ends (offscreen: no display
# needed); a user who has a last file would be asked for its access password first.
home=$tmp/home2
mkdir -p "$home"
run QT_QPA_PLATFORM=offscreen VRX_QUIT_WHEN_SHOWN=1 timeout -k 5 60 vaultrix >"$tmp/gui.log" 2>&1 ||
    fail "vaultrix did not start and end: $(cat "$tmp/gui.log")"
[ -f "$home/.config/vaultrix/setting.set" ] || fail "vaultrix wrote no \$XDG_CONFIG_HOME/vaultrix/setting.set"
[ -d "$home/.local/share/vaultrix/Data" ] || fail "no Data directory in \$XDG_DATA_HOME/vaultrix"
for f in setting.set Data Backup; do
    if [ -e "/usr/bin/$f" ] && ! grep -qxF "/usr/bin/$f" "$tmp/existing"; then
        fail "the installed program wrote /usr/bin/$f"
    fi
done

# --- man pages -----------------------------------------------------------------------------
# A minimal system may tell dpkg to leave man pages out (path-exclude); then the pages are
# read from the package itself.
mandir=/usr/share/man/man1
if [ ! -e "$mandir/vaultrix.1.gz" ] && grep -qs '^path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
    echo "NOTE: dpkg leaves out man pages on this machine; reading them from the package"
    dpkg-deb -x "$deb" "$tmp/unpacked"
    mandir=$tmp/unpacked/usr/share/man/man1
else
    for page in vaultrix vaultrix-cli; do
        file=$(man -w "$page" 2>/dev/null)
        [ "$file" = "$mandir/$page.1.gz" ] || fail "man -w $page found '$file'"
    done
fi
for page in vaultrix vaultrix-cli; do
    MANWIDTH=80 man -l "$mandir/$page.1.gz" 2>&1 | grep -q "^NAME" ||
        fail "man -l does not render $page(1)"
done

# --- bash completion -----------------------------------------------------------------------
touch "$tmp/cwd/anna2.vrx" "$tmp/cwd/notes.txt"
completion=$(cd "$tmp/cwd" && env -i PATH=/usr/bin:/bin HOME="$home" bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    _completion_loader vaultrix-cli  # what an interactive shell does at the first TAB
    spec=$(complete -p vaultrix-cli) || exit 1
    fn=$(sed -n "s/.* -F \([^ ]*\) .*/\1/p" <<<"$spec")
    complete_line() {  # complete the last word of the given words
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        "$fn" vaultrix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
        echo
    }
    complete_line vaultrix-cli a
    complete_line vaultrix-cli ls ""
    complete_line vaultrix-cli add anna.vrx X --pass
    complete_line vaultrix-cli keys t
')
mapfile -t lines <<<"$completion"
[ "${lines[0]:-}" = "add " ] || fail "vaultrix-cli a<TAB> gave '${lines[0]:-}'"
[ "${lines[1]:-}" = "anna.vrx anna2.vrx " ] || fail "vaultrix-cli ls <TAB> gave '${lines[1]:-}'"
[ "${lines[2]:-}" = "--password-stdin " ] || fail "add ... --pass<TAB> gave '${lines[2]:-}'"
[ "${lines[3]:-}" = "type " ] || fail "vaultrix-cli keys t<TAB> gave '${lines[3]:-}'"

# --- removal leaves nothing behind -----------------------------------------------------------
apt remove --purge vaultrix >"$tmp/apt.log" 2>&1 || {
    cat "$tmp/apt.log"
    fail "apt-get remove"
}
installed=0
while IFS= read -r p; do
    if [ -e "$p" ] && ! grep -qxF "$p" "$tmp/existing"; then
        fail "left behind after removal: $p"
    fi
done <"$tmp/listed"
[ -e /usr/share/vaultrix ] && ! grep -qxF /usr/share/vaultrix "$tmp/existing" &&
    fail "left behind after removal: /usr/share/vaultrix"

[ $status -eq 0 ] && echo "PASS: the package builds, installs, works and goes away cleanly"
exit $status
