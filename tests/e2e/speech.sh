#!/usr/bin/env bash
# End-to-end test of the spoken answers in a real window under Xvfb: with SDL's disk audio
# driver the trainer writes nothing before the first answer and audible samples after it, and
# the loudspeaker mark shows speech on; with an audio driver that cannot open, the drill goes
# on silently and the mark shows speech off. Exit status 77 (skipped) when xvfb-run, xauth,
# xdotool or ImageMagick's import is missing.
#
#   speech.sh ZENDRILL
set -euo pipefail
export LC_ALL=C.UTF-8

if [[ $# -ne 1 ]]; then
    echo "usage: speech.sh ZENDRILL" >&2
    exit 2
fi
zendrill=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
needtools xvfb-run xauth xdotool import od
ownxvfb "$0" "$@"

work=$(mktemp -d)
pid=""
finish() {
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The largest sample magnitude of a raw 16-bit file, 0 when it is missing or empty.
peak() {
    [[ -s $1 ]] || { echo 0; return; }
    od -An -t d2 -v "$1" | awk '{for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v }}
                                 END { print m + 0 }'
}
# The colour of window pixel (x, y) as RRGGBB.
pixel() {
    timeout 5 import -window "$win" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -1
}
click() {
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.5
}
enter() {
    xdotool type --delay 40 "$1"
    xdotool key Return
    sleep 0.4
}

# Starts the trainer in folder $1 with the audio driver $2, makes a new session and starts
# the default drill (German article practice, Multiple choice).
tothedrill() {
    mkdir -p "$1"
    cd "$1"
    SDL_AUDIODRIVER=$2 SDL_DISKAUDIOFILE=$1/audio.raw "$zendrill" >"$1/console.txt" 2>&1 &
    pid=$!
    win=""
    for _ in $(seq 100); do
        win=$(xdotool search --name '^Zendrill$' 2>/dev/null | head -1 || true)
        [[ -n $win ]] && break
        sleep 0.1
    done
    [[ -n $win ]] || fail "no window"
    xdotool windowfocus --sync "$win"
    sleep 0.3
    click 30 30      # SYSTEM
    click 84 119     # Start a new session
    for answer in anna bach 5a geheim geheim; do enter "$answer"; done
    click 606 30     # START
    xdotool mousemove --window "$win" 420 440
    sleep 0.6
    [[ $(pixel 520 300) == 0000AA ]] || fail "no drill on the screen ($2)"
}

# Back on the start screen: Esc ends the drill; the mark is in the status display's corner.
# The middle of the mark is black between the sound waves, yellow where the cross crosses.
markshows() {
    xdotool key Escape
    local c
    for _ in $(seq 40); do
        sleep 0.15
        c=$(pixel 622 457)
        if [[ $1 == on ]]; then
            [[ $c == 000000 && $(pixel 623 457) == FFFF55 ]] && return 0
        else
            [[ $c == FFFF55 ]] && return 0
        fi
    done
    return 1
}

stop() {
    kill -TERM "$pid" 2>/dev/null || true
    sleep 0.5
    kill -TERM "$pid" 2>/dev/null || true   # the second request saves at the save prompt
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}

echo "with a sound device (SDL's disk driver)"
tothedrill "$work/disk" disk
[[ $(peak "$work/disk/audio.raw") -eq 0 ]] || fail "sound before the first answer"
xdotool key a
heard=0
for _ in $(seq 30); do
    sleep 0.1
    heard=$(peak "$work/disk/audio.raw")
    ((heard > 2000)) && break
done
((heard > 2000)) || fail "no audible samples after the first answer (peak $heard)"
echo "audible after the first answer (peak $heard)"
markshows on || fail "the mark does not show speech on"
stop

echo "without a sound device"
tothedrill "$work/none" no-such-driver
xdotool key a
sleep 2.6
# The second question is up: the answer area shows the options again.
kill -0 "$pid" 2>/dev/null || fail "the trainer ended: $(cat "$work/none/console.txt")"
[[ ! -s $work/none/audio.raw ]] || fail "audio written without a device"
markshows off || fail "the mark does not show speech off"
[[ ! -e $work/none/zendrill.cfg ]] || fail "a missing device changed the preferences"
stop
echo "passed"
