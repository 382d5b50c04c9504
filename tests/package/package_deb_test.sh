#!/bin/sh
# Checks the Debian package as a technician meets it: lintian finds no error, dpkg installs it,
# the installed trainer started from an empty folder under Xvfb shows the start screen, and
# dpkg -r takes away every file the package put down.
#
#   package_deb_test.sh PACKAGE.deb SCREENQUERY
set -u
deb=$(realpath "$1") screenquery=$(realpath "$2")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() {
    echo "skipped: $*"
    [ "${CI:-}" = true ] && { echo "CI installs every tool and runs as root: a skip is a fault"; exit 1; }
    exit 0
}

command -v lintian >/dev/null || skip "lintian is not installed (package lintian)"
echo "lintian $(basename "$deb"):"
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb"; rc=$?
[ $rc -eq 0 ] || fail "lintian reports errors (status $rc)"

[ "$(id -u)" = 0 ] || skip "installing the package needs root (dpkg -i)"
for tool in xvfb-run xdotool import; do
    command -v $tool >/dev/null || skip "$tool is not installed (packages xvfb, xdotool, imagemagick)"
done
if dpkg -s zendrill >/dev/null 2>&1; then skip "a zendrill package is installed already; not touching it"; fi

t=$(mktemp -d)
cleanup() { dpkg -r zendrill >/dev/null 2>&1; rm -rf "$t"; }
trap cleanup EXIT
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' >"$t/files"
dpkg -i "$deb" >"$t/dpkg.log" 2>&1 || { cat "$t/dpkg.log"; fail "dpkg -i"; exit 1; }
while read -r f; do [ -e "$f" ] || fail "$f is in the package but was not installed"; done <"$t/files"

mkdir "$t/empty"
cat >"$t/run.sh" <<EOS
cd "$t/empty" && /usr/bin/zendrill >"$t/out.log" 2>&1 &
pid=\$!
win=\$(timeout 10 xdotool search --sync --onlyvisible --name '^Zendrill\$' | head -n 1)
[ -n "\$win" ] || { kill -KILL \$pid; echo "no window"; exit 1; }
xdotool mousemove --window "\$win" 639 479
# The status display (cyan), the red box below it and the black work area of the start screen.
n=0; got=""
while [ \$n -lt 50 ]; do
    import -window "\$win" "$t/shot.png" 2>/dev/null
    got=\$("$screenquery" "$t/shot.png" pixel 80 200 pixel 80 420 pixel 400 300 | paste -sd'|')
    [ "\$got" = "3|4|0" ] && break
    sleep 0.1; n=\$((n + 1))
done
kill -TERM \$pid; wait \$pid
[ "\$got" = "3|4|0" ] || { echo "the start screen reads '\$got'"; exit 1; }
EOS
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh "$t/run.sh" || fail "the installed trainer: $(cat "$t/out.log" 2>/dev/null)"
[ -z "$(ls -A "$t/empty" | grep -v '^zendrill.cfg$')" ] || fail "the trainer left files in an empty folder: $(ls -A "$t/empty")"

dpkg -r zendrill >"$t/dpkg.log" 2>&1 || { cat "$t/dpkg.log"; fail "dpkg -r"; }
while read -r f; do [ ! -e "$f" ] || fail "$f is still there after dpkg -r"; done <"$t/files"

[ $failures -eq 0 ] || exit 1
echo "the package installs, runs and removes cleanly"
