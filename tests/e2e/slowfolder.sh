#!/usr/bin/env bash
# End-to-end test: a slow shared folder in a real window. The trainer runs under Xvfb with a
# preloaded shim that makes every file-system call in its working folder take 100 ms, as on a
# slow network share; a new session, a save and the session chooser's listing each show their
# working message in the message window while they last, and the message is gone when they are
# done.
#
#   slowfolder.sh ZENDRILL SCREENQUERY SLOWFS-SHIM FAILDIR
#
# Exit status 77 (skipped) when xvfb-run, xauth, xdotool or ImageMagick's import is missing.
set -euo pipefail
export LC_ALL=C.UTF-8

if [[ $# -ne 4 ]]; then
    echo "usage: slowfolder.sh ZENDRILL SCREENQUERY SLOWFS-SHIM FAILDIR" >&2
    exit 2
fi
zendrill=$(realpath "$1") screenquery=$(realpath "$2") shim=$(realpath "$3")
faildir=$(realpath -m "$4")

source "$(dirname "$0")/xvfb.sh"
needtools xvfb-run xauth xdotool import
ownxvfb "$0" "$@"

work=$(mktemp -d)
run=$work/run
mkdir -p "$run"
rm -rf "$faildir"
pid="" win="" stepname=start

finish() {
    local rc=$?
    [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null || true
    if [[ $rc -ne 0 ]]; then
        mkdir -p "$faildir"
        cp "$work"/*.png "$faildir"/ 2>/dev/null || true
        [[ -f $work/console.txt ]] && cp "$work/console.txt" "$faildir"/
        echo "screenshots of the failed run: $faildir"
    fi
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAILED at $stepname: $*" >&2
    exit 1
}
step() {
    stepname=$1
    echo "step: $stepname"
}
shoot() { timeout 5 import -window "$win" "$work/now.png" 2>/dev/null || true; }
message() { "$screenquery" "$work/now.png" text 298 210 26 15 2>/dev/null || true; }
park() { xdotool mousemove --window "$win" 639 479 2>/dev/null || true; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; park; }
key() { xdotool key --delay 40 "$@"; }
typetext() { xdotool type --delay 40 "$1"; }

# seen TEXT: the message window says TEXT within a few seconds (the screenshot is kept), and
# then, within a few more, no longer does.
seen() {
    local want=$1 got="" deadline=$((SECONDS + 8))
    while [[ $got != "$want" ]]; do
        ((SECONDS < deadline)) || fail "the message window never said '$want' (last '$got')"
        kill -0 "$pid" 2>/dev/null || fail "the trainer ended: $(cat "$work/console.txt")"
        shoot
        got=$(message)
    done
    cp "$work/now.png" "$work/$(tr -cs 'A-Za-z' - <<<"$want").png"
    deadline=$((SECONDS + 8))
    while [[ $got == "$want" ]]; do
        ((SECONDS < deadline)) || fail "'$want' stayed on the screen"
        sleep 0.1
        shoot
        got=$(message)
    done
}

# waitfor EXPECTED QUERY...: the screen shows it within a few seconds.
waitfor() {
    local want=$1 got="" deadline=$((SECONDS + 8))
    shift
    while :; do
        shoot
        got=$("$screenquery" "$work/now.png" "$@" 2>/dev/null | paste -sd'|' || true)
        [[ $got == "$want" ]] && return 0
        ((SECONDS < deadline)) || fail "expected '$want' for '$*', the screen shows '$got'"
        sleep 0.1
    done
}

step "start in a slow folder"
(cd "$run" && ZENDRILL_SLOWFS_MS=100 LD_PRELOAD=$shim \
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 exec "$zendrill") >>"$work/console.txt" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zendrill$' | head -n 1) ||
    fail "no window appeared"
park
waitfor "Zendrill" text 283 17 8 15

step "a new session is saved"
click 32 32 # SYSTEM
waitfor "Start a new session" text 9 111 20 0
click 60 118
waitfor "Enter your FIRST name" text 298 210 21 15
for entry in Eva Slow 5a pw pw; do
    typetext "$entry"
    key Return
done
seen "Saving the session ..."
waitfor "Activity" text 368 128 8 14

step "saving closes the session"
click 32 32
waitfor "Load a session" text 9 73 20 0
click 60 100
seen "Saving the session ..."
waitfor "" text 368 128 8 14

step "the chooser lists the sessions"
click 32 32
waitfor "Load a session" text 9 73 20 0
click 60 81
seen "Reading the sessions ..."
waitfor "X|Eva" text 223 77 1 15 text 262 77 10 15
key Escape
waitfor "" text 262 77 10 15

kill -TERM "$pid"
wait "$pid" || true
pid=""
echo "passed"
