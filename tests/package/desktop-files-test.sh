#!/usr/bin/env bash
# The menu entry and the AppStream metainfo pass their validators, the metainfo also with
# the screenshots block it gets once the screenshots have a public address, and the man
# pages render without warnings.
#   desktop-files-test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
build=$2
for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

desktop-file-validate "$src/data/vaultrix.desktop" || fail "desktop-file-validate"

metainfo=$(ls "$build"/data/*.metainfo.xml 2>/dev/null | head -n1)
if [ -z "$metainfo" ]; then
    fail "no metainfo file in $build/data"
else
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
    grep -q '<release version="[0-9.]*" date="[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]"' "$metainfo" ||
        fail "the metainfo release has no version and date"
    # The same file with the screenshots, as configured with a public address.
    shots=$(sed 's|@BASE@|https://example.org/vaultrix/docs/|g' "$src/data/metainfo-screenshots.xml.in")
    awk -v shots="$shots" '/<content_rating/ { print shots } { print }' "$metainfo" \
        >"$tmp/with-shots.metainfo.xml"
    grep -q '<caption>' "$tmp/with-shots.metainfo.xml" || fail "no screenshot captions"
    appstreamcli validate --no-net "$tmp/with-shots.metainfo.xml" ||
        fail "appstreamcli validate with screenshots"
fi

for page in vaultrix.1 vaultrix-cli.1; do
    gz="$build/data/man/$page.gz"
    if [ ! -f "$gz" ]; then
        fail "$gz was not made"
        continue
    fi
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$gz" 2>&1 >"$tmp/page")
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
    grep -q '^NAME' "$tmp/page" && grep -q '^EXIT STATUS' "$tmp/page" && grep -q '^ENVIRONMENT' "$tmp/page" ||
        fail "$page lacks NAME, ENVIRONMENT or EXIT STATUS"
done

[ $status -eq 0 ] && echo "PASS: desktop entry, metainfo and man pages"
exit $status
