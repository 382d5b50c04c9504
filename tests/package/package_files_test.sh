#!/bin/sh
# Checks what a software centre and a technician read of the installed files: the desktop
# entry and the AppStream file pass their validators, every manual page formats without a
# warning, and every command answers --help, --version and an unknown option as a Unix tool.
#
#   package_files_test.sh BUILDDIR DESKTOPFILE METAINFO VERSION
set -u
build=$1 desktop=$2 metainfo=$3 version=$4
failures=0 skipped=""
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "skipped: $*"; skipped=yes; }

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
else
    skip "desktop-file-validate is not installed (package desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
        fail "appstreamcli validate --pedantic: $out"
    echo "$out" | grep -q '^[EWIP]:' && fail "appstreamcli reports: $out"
else
    skip "appstreamcli is not installed (package appstream)"
fi
if ls "$build"/man/*.gz >/dev/null 2>&1 && command -v man >/dev/null; then
    for page in "$build"/man/*.gz; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    done
else
    skip "no manual pages built, or man is missing (packages scdoc, man-db)"
fi

for cmd in zendrill zendrill-nouns zendrill-report; do
    exe=$build/$cmd
    [ -x "$exe" ] || continue
    out=$("$exe" --help 2>/dev/null) || fail "$cmd --help exits with status $?"
    echo "$out" | grep -q "^usage: $cmd" || fail "$cmd --help does not start with its usage"
    out=$("$exe" --version 2>/dev/null) || fail "$cmd --version exits with status $?"
    [ "$out" = "$cmd $version" ] || fail "$cmd --version says '$out', not '$cmd $version'"
    err=$("$exe" --no-such-option 2>&1 >/dev/null)
    rc=$?
    [ $rc -eq 2 ] || fail "$cmd --no-such-option exits with status $rc, not 2"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && echo "$err" | grep -q 'usage: ' ||
        fail "$cmd --no-such-option says '$err', not one usage line"
done

[ $failures -eq 0 ] || exit 1
[ -z "$skipped" ] || { [ "${CI:-}" = true ] && { echo "CI installs every tool: a skip is a fault"; exit 1; }; exit 77; }
echo "desktop entry, AppStream file, manual pages and command options are sound"
