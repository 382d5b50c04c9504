#!/usr/bin/env bash
# End-to-end test: one student's whole session in a real window. Starts the trainer under Xvfb
# in an empty working directory and plays it with real X input (xdotool): a new session with
# umlauts in the names, the three question formats answered right and wrong by keyboard, by the
# answer buttons and by the on-screen keyboard, help in the middle of a drill, STOP, the graphs,
# save, quit, a restart with a wrong and then the right password, closing the window during a
# drill, the WORDS row of the lesson menu and the status line that names it, a whole drill to
# its end with the offer to drill the missed words again and that repeat round, and deleting
# the session. Every step waits for the screen to
# show what it must (a screenshot read back by screenquery) and fails after a few seconds if it
# does not.
#
#   session.sh ZENDRILL SCREENQUERY ZENDRILL-NOUNS FAILDIR
#
# The words asked are looked up in the noun data file beside the trainer, the one it reads,
# decoded with zendrill-nouns.
# On failure the screenshots of the run are left in FAILDIR; with ZENDRILL_E2E_SHOTS set to a
# folder, those of a passing run are copied there. Exit status 77 (skipped) when
# xvfb-run, xauth, xdotool or ImageMagick's import is missing.
set -euo pipefail
export LC_ALL=C.UTF-8

if [[ $# -ne 4 ]]; then
    echo "usage: session.sh ZENDRILL SCREENQUERY ZENDRILL-NOUNS FAILDIR" >&2
    exit 2
fi
lsansupp=$(realpath "$(dirname "$0")/lsan.supp")
zendrill=$(realpath "$1") screenquery=$(realpath "$2") nounstool=$(realpath "$3")
faildir=$(realpath -m "$4")

source "$(dirname "$0")/xvfb.sh"
needtools xvfb-run xauth xdotool import
ownxvfb "$0" "$@"

work=$(mktemp -d)
shots=$work/shots
mkdir -p "$shots"
nouns=$work/nouns.tsv
run=$work/run # the trainer's working directory, empty at the start
mkdir -p "$run"
rm -rf "$faildir"
pid=""
win=""
stepno=0
stepname=start

finish() {
    local rc=$?
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    if [[ $rc -ne 0 ]]; then
        mkdir -p "$faildir"
        cp "$shots"/*.png "$faildir"/ 2>/dev/null || true
        [[ -f $work/console.txt ]] && cp "$work/console.txt" "$faildir"/
        echo "screenshots of the failed run: $faildir"
    elif [[ -n ${ZENDRILL_E2E_SHOTS:-} ]]; then
        mkdir -p "$ZENDRILL_E2E_SHOTS"
        cp "$shots"/[0-9]*.png "$ZENDRILL_E2E_SHOTS"/
    fi
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAILED at step $stepno ($stepname): $*" >&2
    [[ -f $shots/now.png ]] && cp "$shots/now.png" "$(shotname)-FAILED.png"
    exit 1
}

# Names the next step; the screenshot that satisfied a step is kept under its number and name.
step() {
    stepno=$((stepno + 1))
    stepname=$1
    echo "step $stepno: $stepname"
}
shotname() { printf '%s/%02d-%s' "$shots" "$stepno" "$(tr -cs 'A-Za-z0-9' - <<<"$stepname" | sed 's/-$//')"; }
# Numbered by the shots the step has kept (a check may run in a subshell).
keep() {
    local base n
    base=$(shotname)
    n=$(compgen -G "$base-*.png" | wc -l || true)
    cp "$shots/now.png" "$base-$((n + 1)).png"
}

# import waits forever for a window that vanishes while it reads it.
shoot() { timeout 5 import -window "$win" "$shots/now.png" 2>/dev/null || true; }
# The answers of screenquery for the queries on the last screenshot, joined by '|'.
query() { "$screenquery" "$shots/now.png" "$@" | paste -sd'|'; }

# waitfor EXPECTED QUERY...: polls screenshots until the queries answer EXPECTED.
waitfor() {
    local want=$1 got="" deadline=$((SECONDS + ${timeout:-6}))
    shift
    while :; do
        jiggle
        shoot
        got=$(query "$@" 2>/dev/null || true)
        [[ $got == "$want" ]] && { keep; return 0; }
        alive
        ((SECONDS < deadline)) || fail "expected '$want' for '$*', the screen shows '$got'"
        sleep 0.1
    done
}

# A trainer that has gone away fails the step at once, with what it printed.
alive() {
    [[ -z $pid ]] || kill -0 "$pid" 2>/dev/null && return 0
    local rc=0
    wait "$pid" || rc=$?
    pid=""
    ((rc == 127)) && rc="unknown" # asked from a subshell, which cannot wait for it
    fail "the trainer ended unexpectedly (status $rc); it printed: $(cat "$work/console.txt")"
}

# checknow EXPECTED QUERY...: the screen shows it right now.
checknow() {
    local want=$1 got
    shift
    shoot
    got=$(query "$@" 2>/dev/null || true)
    [[ $got == "$want" ]] || fail "expected '$want' for '$*', the screen shows '$got'"
    keep
}

# waitchange OLD QUERY...: polls until the queries answer something other than OLD; prints it.
waitchange() {
    local old=$1 got="" deadline=$((SECONDS + ${timeout:-6}))
    shift
    while :; do
        jiggle
        shoot
        got=$(query "$@" 2>/dev/null || true)
        [[ $got != "$old" ]] && { keep; printf '%s\n' "$got"; return 0; }
        alive
        ((SECONDS < deadline)) || fail "the screen still shows '$old' for '$*'"
        sleep 0.1
    done
}

# Mouse and keys. The pointer is drawn into the picture, so it is parked in the bottom right
# corner after every click, where it covers nothing a step reads.
park() { xdotool mousemove --window "$win" 639 479 2>/dev/null || true; }
# A dialog that confined the pointer leaves it drawn where it was held until the next move.
jiggle() {
    xdotool mousemove --window "$win" 638 478 mousemove --window "$win" 639 479 2>/dev/null || true
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; park; }
key() { xdotool key --delay 40 "$@"; }
typetext() { xdotool type --delay 40 "$1"; }
# The keyboard's own keys for the German letters.
typegerman() {
    local s=$1 c i
    for ((i = 0; i < ${#s}; i++)); do
        c=${s:i:1}
        case $c in
        ä) key adiaeresis ;; ö) key odiaeresis ;; ü) key udiaeresis ;;
        Ä) key Adiaeresis ;; Ö) key Odiaeresis ;; Ü) key Udiaeresis ;;
        ' ') key space ;;
        *) typetext "$c" ;;
        esac
    done
}

# Control panel icons by position (1 SYSTEM ... 10 START/STOP).
icon() { click $((64 * ($1 - 1) + 32)) 32; }
SYSTEM=1 TOPIC=2 LESSON=3 LEVEL=4 GRAPHS=8 HELP=9 START=10

startapp() {
    (cd "$run" && LSAN_OPTIONS=suppressions=$lsansupp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS} \
        exec "$zendrill") >>"$work/console.txt" 2>&1 &
    pid=$!
    win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zendrill$' | head -n 1) ||
        fail "no window appeared"
    [[ -n $win ]] || fail "no window appeared"
    local size
    size=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ { print $2 }')
    [[ $size == 640x480 ]] || fail "the window is $size, not 640x480"
    park
}

# waitexit STATUS: the trainer ends by itself with that exit status.
waitexit() {
    local deadline=$((SECONDS + 10)) rc=0
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the trainer did not end"
        sleep 0.1
    done
    wait "$pid" || rc=$?
    pid=""
    [[ $rc -eq $1 ]] || fail "the trainer ended with status $rc, not $1"
}

# ---- The noun list: lesson 2 is drilled ------------------------------------------------------
datadir=$(dirname "$zendrill")
"$nounstool" decode "$datadir/noun.ge" "$datadir/noun.key" >"$nouns" ||
    fail "cannot decode the noun data file beside the trainer"
lesson=2
declare -A article german english plural ending
rows=() # the lesson's English words in list order, one graph row each
first=0         # number of the lesson's first word in the whole list
n=0
# Tabs are whitespace to read, which would merge an empty field with the next: split on 0x1F.
while IFS=$'\x1f' read -r art noun eng end pl les; do
    [[ -z $art || $art == \#* ]] && continue
    n=$((n + 1))
    [[ $les == "$lesson" ]] || continue
    ((first == 0)) && first=$n
    article[$noun]=$art german[$eng]=$noun english[$noun]=$eng plural[$eng]=$pl ending[$noun]=$end
    rows+=("$eng")
done < <(tr '\t' '\037' <"$nouns")
((${#rows[@]} == 20)) || fail "lesson $lesson of the noun list does not have 20 words"

# Results of the answers given, by English word: 1 right, 0 wrong (unasked words stay unset).
declare -A artresult nounresult pluralresult dativeresult

# ---- Drill helpers ---------------------------------------------------------------------------
# After an answer: the verdict, then the next question (or the end of the drill).
expectverdict() { # right(1/0) kind(article|noun) rightanswer
    if [[ $1 == 1 ]]; then
        waitfor "Correct!" text 298 300 8 11
    elif [[ $2 == article ]]; then
        waitfor "Incorrect. The answer is|$3" text 180 300 25 7 text 380 300 3 15
    else
        waitfor "Incorrect!|The answer is|$3" text 182 300 10 7 text 182 320 13 7 \
            text 294 320 25 15
    fi
}
# The verdict has gone: the next question is up (or the drill has ended).
nextquestion() { waitfor "0|0" count 161 300 499 336 7 count 161 300 499 336 11; }

# Checks the three figures of the progress meter and the level of the red column.
checkmeter() { # right total todo
    local right=$1 total=$2 todo=$3
    local pc pd
    pc=$(awk -v r="$right" -v t="$total" 'BEGIN { printf "%.4g", 100 * r / t }')
    pd=$(awk -v t="$total" -v n="$todo" 'BEGIN { printf "%.3g", 100 * t / n }')
    waitfor "$pc|$pd|$((todo - total))" text 558 450 9 15 text 231 400 8 15 text 231 444 8 15
    # The pie grows counter-clockwise from the right: white inside its angle, green beyond.
    local ix iy ox oy
    read -r ix iy ox oy < <(awk -v t="$total" -v n="$todo" 'BEGIN {
        a = int(360 * t / n); pi = atan2(0, -1)
        m = a / 2 * pi / 180; o = (a + (360 - a) / 2) * pi / 180
        printf "%d %d %d %d\n", 417 + 30 * cos(m), 418 - 30 * sin(m), 417 + 30 * cos(o), 418 - 30 * sin(o) }')
    local beyond=2
    ((total == todo)) && beyond=15 # a full circle
    waitfor "15|$beyond" pixel "$ix" "$iy" pixel "$ox" "$oy"
    local h
    h=$(awk -v r="$right" -v t="$total" 'BEGIN { printf "%d", 2 * int(100 * r / t) }')
    if ((h > 1)); then waitfor 12 pixel 573 $((355 - h + 1)); fi
    if ((h < 200)); then waitfor 0 pixel 573 $((355 - h - 1)); fi
}

# True / False article question: answers by key (t/f) or by the True and False buttons.
answertf() { # right(1/0) key|mouse
    local q noun shown truth
    q=$(waitchange "|" text 300 168 20 14 text 200 216 4 14)
    noun=${q%%|*} shown=${q#*|}
    [[ -n ${article[$noun]:-} ]] || fail "'$noun' is not a word of lesson $lesson"
    [[ $shown == ???\? ]] || fail "the statement reads '$shown'"
    truth=F
    [[ ${shown%\?} == "${article[$noun]}" ]] && truth=T
    local answer=$truth
    [[ $1 == 1 ]] || { [[ $truth == T ]] && answer=F || answer=T; }
    local sent=$EPOCHREALTIME
    if [[ $2 == key ]]; then
        key "$(tr TF tf <<<"$answer")"
    elif [[ $answer == T ]]; then
        click 80 209
    else
        click 80 289
    fi
    expectverdict "$1" article "${article[$noun]}"
    waitfor "${article[$noun]} $noun" text 268 168 20 14
    if [[ ${checkpause:-} == 1 ]]; then
        # The right answer stays up for two seconds: still there 1.5 s after the answer.
        sleep "$(awk -v s="$sent" -v n="$EPOCHREALTIME" 'BEGIN { d = s + 1.5 - n; print (d > 0 ? d : 0) }')"
        checknow "${article[$noun]} $noun" text 268 168 20 14
    fi
    artresult[${english[$noun]}]=$1
}

# Multiple choice English to German: the option rows hold three German nouns.
answermc() { # right(1/0) key|mouse
    local eng q opts right=0 i
    eng=$(waitchange "" text 260 168 25 14)
    [[ -n ${german[$eng]:-} ]] || fail "'$eng' is not a word of lesson $lesson"
    q=$(query text 208 216 2 14 text 208 248 2 14 text 208 280 2 14 \
        text 260 216 25 14 text 260 248 25 14 text 260 280 25 14)
    IFS='|' read -r -a opts <<<"$q"
    [[ ${opts[0]}${opts[1]}${opts[2]} == A.B.C. ]] || fail "the option letters read '$q'"
    for i in 3 4 5; do [[ ${opts[i]} == "${german[$eng]}" ]] && right=$((i - 2)); done
    ((right > 0)) || fail "'${german[$eng]}' is not among the options '$q'"
    local pick=$right
    [[ $1 == 1 ]] || pick=$((right % 3 + 1))
    if [[ $2 == key ]]; then
        key "$(cut -c"$pick" <<<abc)"
    else
        click 78 $((149 + 50 * pick))
    fi
    expectverdict "$1" noun "${german[$eng]}"
    waitfor " = ${german[$eng]}" text $((264 + 8 * ${#eng})) 168 25 14
    nounresult[$eng]=$1
}

# Multiple choice dative article: "dem" for der and das nouns, "der" for die nouns, among
# three articles in a shuffled order. Answered by key. The feedback shows the dative form: a
# weak masculine noun with its ending (dem Jungen).
answerdative() { # right(1/0)
    local noun q opts right=0 i want=dem
    noun=$(waitchange "" text 300 168 20 14)
    [[ -n ${article[$noun]:-} ]] || fail "'$noun' is not a word of lesson $lesson"
    [[ ${article[$noun]} == die ]] && want=der
    q=$(query text 240 216 3 14 text 240 248 3 14 text 240 280 3 14)
    IFS='|' read -r -a opts <<<"$q"
    for i in 0 1 2; do [[ ${opts[i]} == "$want" ]] && right=$((i + 1)); done
    ((right > 0)) || fail "'$want' is not among the options '$q' for '$noun'"
    local pick=$right
    [[ $1 == 1 ]] || pick=$((right % 3 + 1))
    key "$(cut -c"$pick" <<<abc)"
    expectverdict "$1" article "$want"
    waitfor "$want $noun${ending[$noun]}" text 268 168 20 14
    local eng=${english[$noun]}
    dativeresult[$eng]=$1
}

# The on-screen keyboard: where each key's hit area is.
oskxy() {
    local c=$1 rowchars i
    for rowchars in "100 ABCDEFGHIJKL" "120 MNOPQRSTUVWX" "140 YZÄÖÜ" "160 abcde" \
        "180 fghijklmnopq" "200 rstuvwxyzäöü"; do
        local keys=${rowchars#* }
        for ((i = 0; i < ${#keys}; i++)); do
            if [[ ${keys:i:1} == "$c" ]]; then
                echo "$((15 + 12 * i)) $((${rowchars%% *} + 10))"
                return 0
            fi
        done
    done
    return 1
}
clickosk() {
    local s=$1 i xy
    for ((i = 0; i < ${#s}; i++)); do
        xy=$(oskxy "${s:i:1}") || fail "no on-screen key for '${s:i:1}' of '$s'"
        # shellcheck disable=SC2086
        xdotool mousemove --window "$win" $xy click 1
    done
    park
}

# Fill in the blank, plurals: typed on the keyboard, or clicked on the on-screen keyboard.
answerfill() { # right(1/0) key|osk
    local eng typed
    eng=$(waitchange "" text 260 168 25 14)
    [[ -n ${plural[$eng]:-} ]] || fail "'$eng' is not a word of lesson $lesson"
    typed=${plural[$eng]}
    [[ $1 == 1 ]] || typed=${german[$eng]}x
    if [[ $2 == key ]]; then
        typegerman "$typed"
        waitfor "$typed" text 298 240 24 15
        key Return
    else
        clickosk "$typed"
        waitfor "$typed" text 298 240 24 15
        click 80 230 # ENTER
    fi
    expectverdict "$1" noun "${plural[$eng]}"
    waitfor " = ${plural[$eng]}" text $((264 + 8 * ${#eng})) 168 25 14
    pluralresult[$eng]=$1
}

# The graph browser's bars for the lesson: results (an array name) and the measure.
checkbars() { # resultarray latest|overall eng|ger
    local -n res=$1
    local r want=() q=()
    for ((r = 0; r < 20; r++)); do
        local eng=${rows[r]} label=${rows[r]}
        [[ $3 == ger ]] && label=${german[$eng]}
        q+=(text 165 $((18 * r + 70)) 16 14 run 294 $((18 * r + 79)))
        local bar="12 294" # never asked or wrong: a light red dot column
        if [[ ${res[$eng]:-0} == 1 ]]; then
            [[ $2 == latest ]] && bar="15 591" || bar="14 415"
        fi
        # A long label runs under the bar; only its first letters are read.
        want+=("${label:0:16}" "$bar")
    done
    waitfor "$(IFS='|'; echo "${want[*]}")" "${q[@]}"
}

graphlesson() { click 30 $((85 + 9 * (lesson - 1) + 4)); }

statusq=(text 368 128 8 14 text 300 200 25 14)

# ==== First run: a new session, three drills, the graphs, save and quit =======================
step "start screen"
startapp
waitfor "Tallowick|Zendrill|" text 319 3 9 0 text 283 17 8 15 text 368 128 8 14
# The fixed regions: grey control panel, cyan button panel, red name panel, black slate.
waitfor "7|3|4|0" pixel 300 50 pixel 80 200 pixel 80 420 pixel 400 300

step "START without a session shows how to begin"
icon $START
waitfor "     To begin, you must LOAD a session from disk" text 209 80 48 4
key Escape
waitfor "" text 209 80 48 4

step "new session dialog"
icon $SYSTEM
waitfor "Load a session|Start a new session|QUIT" text 9 73 20 0 text 9 111 20 0 text 9 149 4 0
click 60 118
waitfor "First name|Last name|Class name|Enter your FIRST name" \
    text 262 77 10 15 text 362 77 9 15 text 500 77 10 15 text 298 210 21 15

step "first name typed with the keyboard's own ü"
typetext J
key udiaeresis
typetext rgen
waitfor "Jürgen" text 298 240 12 15
key Return
waitfor "Jürgen|Enter your LAST name" text 262 95 10 15 text 298 210 20 15

step "last name and class typed with Ctrl+U"
typetext M
key ctrl+u
typetext ller
waitfor "Müller" text 298 240 12 15
key Return
waitfor "Müller|Enter your CLASS" text 362 95 15 15 text 298 210 16 15
key ctrl+u # on an empty line: the capital
typetext bung
waitfor "Übung" text 298 240 12 15
key Return

step "password and its confirmation, masked"
waitfor "Übung|Enter your password" text 500 95 10 15 text 298 210 19 15
typetext geheim1
waitfor '```````' text 298 240 12 15
key Return
waitfor "Confirm your password" text 298 210 21 15
typetext geheim1
key Return

step "the new session is open"
timeout=10 waitfor "Activity|From LESSON 1 to LESSON 1" "${statusq[@]}"
waitfor "Jürgen|Müller|Übung" text 58 385 6 15 text 58 415 6 15 text 62 451 5 15
[[ -f $run/STU1 ]] || fail "the new session was not written to STU1"

step "lesson range 2 to 2"
icon $LESSON
waitfor "Starting|Lesson" text 136 72 8 9 text 144 88 6 9
click 160 $((11 * lesson + 101))
waitfor "Ending" text 208 112 6 9
click 230 $((11 * lesson + 141))
waitfor "From LESSON 2 to LESSON 2" text 300 200 25 14

step "format True / False"
icon $LEVEL
waitfor "True / False|Multiple choice|Fill in the blank" \
    text 202 73 12 0 text 202 92 15 0 text 202 111 17 0
click 260 81
waitfor "True / False" text 352 260 12 14

step "activity German article practice"
icon $TOPIC
waitfor "German article practice|Dative plural practice" text 73 73 23 0 text 73 206 22 0
click 150 81
waitfor "German Article Practice" text 316 160 23 14

# ---- Drill 1: articles, True / False ---------------------------------------------------------
step "article drill starts"
icon $START
waitfor "Is the definite|article associated with|the German noun" \
    text 200 90 16 14 text 200 106 24 14 text 200 122 16 14
# The drill screen: blue meter window, green progress window, True and False buttons.
waitfor "1|2|Percent Correct|True|False" pixel 520 80 pixel 170 370 text 510 426 15 15 \
    text 62 202 4 9 text 62 282 5 9

step "article: right by key"
checkpause=1 answertf 1 key
nextquestion
step "article: wrong by the False/True buttons"
answertf 0 mouse
nextquestion

step "help in the middle of a question"
asked=$(waitchange "|" text 300 168 20 14 text 200 216 4 14)
icon $HELP
waitfor "To answer the question, press T for TRUE or F|German Article Practice" \
    text 209 80 46 4 text 316 180 23 1
click 490 414 # Exit Help
step "the same question after help"
waitfor "$asked" text 300 168 20 14 text 200 216 4 14
answertf 1 mouse
nextquestion
step "article meter after three answers"
checkmeter 2 3 20

step "STOP ends the drill"
icon $START
waitfor "Activity|German Article Practice||" text 368 128 8 14 text 316 160 23 14 \
    text 200 90 16 14 text 510 426 15 15

# ---- Drill 2: English to German, multiple choice ---------------------------------------------
step "multiple choice, English to German"
icon $LEVEL
click 260 100
icon $TOPIC
click 150 119
waitfor "English to German noun translation|Multiple choice" text 272 160 34 14 text 340 260 15 14
icon $START
waitfor " What is the German|A|B|C" text 200 90 19 14 text 71 192 1 9 text 71 242 1 9 \
    text 71 292 1 9

step "multiple choice: right by the answer button"
answermc 1 mouse
nextquestion
step "multiple choice: wrong by key"
answermc 0 key
nextquestion
step "multiple choice: right by key"
answermc 1 key
nextquestion
checkmeter 2 3 20

step "LEVEL during a drill ends it and opens the format menu"
icon $LEVEL
waitfor "True / False|Multiple choice|Fill in the blank" \
    text 202 73 12 0 text 202 92 15 0 text 202 111 17 0
click 260 119
waitfor "Fill in the blank" text 332 260 17 14

# ---- Drill 3: plurals, fill in the blank -----------------------------------------------------
step "plurals, fill in the blank"
icon $TOPIC
click 150 138
waitfor "German noun plurals" text 332 160 19 14
icon $START
waitfor " What is the plural form of" text 200 90 27 14
# The on-screen keyboard: A in the first row, the Enter key below the last.
waitfor "A|Ü|ü" text 10 102 1 9 text 58 142 1 9 text 142 202 1 9

step "plural: right on the on-screen keyboard"
answerfill 1 osk
nextquestion
step "plural: right on the keyboard"
answerfill 1 key
nextquestion
step "plural: wrong on the keyboard"
answerfill 0 key
nextquestion
checkmeter 2 3 20

step "F10 stops the drill"
key F10
waitfor "Activity|" text 368 128 8 14 text 200 90 27 14

# ---- The graphs ------------------------------------------------------------------------------
step "graph browser"
icon $GRAPHS
waitfor "Which?|Article|Latest|Eng  Ger" text 71 78 6 0 text 71 107 7 0 text 71 225 6 0 \
    text 79 299 8 0
graphlesson
click 140 117 # Article
click 140 234 # Latest
click 90 328  # Eng
step "article bars, latest"
checkbars artresult latest eng
step "noun bars, latest"
key n
checkbars nounresult latest eng
step "plural bars, overall, German labels"
key p o g
checkbars pluralresult overall ger
step "STOP leaves the graphs"
icon $START
waitfor "Activity|" text 368 128 8 14 text 71 78 6 0

# ---- Save and quit ---------------------------------------------------------------------------
step "save closes the session"
icon $SYSTEM
click 60 100
timeout=10 waitfor "|" text 368 128 8 14 text 58 385 6 15
step "quit from the system menu"
icon $SYSTEM
click 60 157
waitexit 0

# ==== Second run: load with a wrong, then the right password =================================
step "restart"
startapp
waitfor "Tallowick|" text 319 3 9 0 text 368 128 8 14

step "the chooser lists the saved session"
icon $SYSTEM
click 60 81
waitfor "X|Jürgen|Müller|Übung|" text 223 77 1 15 text 262 77 10 15 text 362 77 15 15 \
    text 500 77 10 15 text 262 95 10 15
step "a wrong password loads nothing"
click 128 228 # LOAD
waitfor "Enter the password" text 298 210 18 15
typetext falsch
waitfor '``````' text 298 240 12 15
key Return
timeout=10 waitfor "||" text 262 77 10 15 text 368 128 8 14 text 58 385 6 15

step "the right password loads the session"
icon $SYSTEM
click 60 81
waitfor "X|Jürgen" text 223 77 1 15 text 262 77 10 15
key Return # chooses the pointer row
waitfor "Enter the password" text 298 210 18 15
typetext geheim1
key Return
timeout=10 waitfor "Activity|Jürgen|Müller|Übung" text 368 128 8 14 text 58 385 6 15 \
    text 58 415 6 15 text 62 451 5 15

step "the history survived"
icon $GRAPHS
waitfor "Which?" text 71 78 6 0
key F2 a l e
checkbars artresult latest eng
key n
checkbars nounresult latest eng
key p o g
checkbars pluralresult overall ger
key Escape
waitfor "Activity|" text 368 128 8 14 text 71 78 6 0

# ---- Closing the window during a drill -------------------------------------------------------
step "a drill with the session open"
# The settings are the start-up ones: article practice, lesson 1, multiple choice.
icon $START
waitfor "What is the definite|A.|der" text 200 90 20 14 text 208 216 2 14 text 240 216 3 14
eng=""
declare -A lesson1
n=0
while IFS=$'\x1f' read -r art noun _ _ _ les; do
    [[ -z $art || $art == \#* ]] && continue
    n=$((n + 1))
    [[ $les == 1 ]] && lesson1[$noun]="$art $n"
done < <(tr '\t' '\037' <"$nouns")
noun=$(waitchange "" text 300 168 20 14)
[[ -n ${lesson1[$noun]:-} ]] || fail "'$noun' is not a word of lesson 1"
read -r art1 word1 <<<"${lesson1[$noun]}"
case $art1 in der) pick=1 ;; die) pick=2 ;; *) pick=3 ;; esac
click 78 $((149 + 50 * pick))
waitfor "Correct!" text 298 300 8 11
nextquestion
waitchange "$noun" text 300 168 20 14 >/dev/null

step "closing the window asks to save"
kill -TERM "$pid"
waitfor "     You have NOT saved this session, if you|Do you want to save your work?" \
    text 209 80 44 4 text 209 128 30 4
step "a second close request saves"
kill -TERM "$pid"
waitexit 0

# The history in the file: the answer just given and the three drills of the first run.
historybyte() { # word number, 0 article 1 noun 2 plural
    local l1 l2 l3 l4
    read -r l1 l2 l3 l4 < <(od -An -tu2 -N8 --endian=little "$run/STU1")
    od -An -tu1 -j $((8 + l1 + l2 + l3 + l4 + 3 * $1 - 2 + $2)) -N1 "$run/STU1" | tr -d ' '
}
[[ $(historybyte "$word1" 0) == 128 ]] || fail "the answer before the close was not saved"
for ((r = 0; r < 20; r++)); do
    eng=${rows[r]}
    for k in 0 1 2; do
        case $k in 0) v=${artresult[$eng]:-0} ;; 1) v=${nounresult[$eng]:-0} ;; 2) v=${pluralresult[$eng]:-0} ;; esac
        [[ $(historybyte $((first + r)) $k) == $((v * 128)) ]] ||
            fail "history byte $k of '$eng' is $(historybyte $((first + r)) $k), not $((v * 128))"
    done
done

# ==== Third run: a whole drill, save, delete the session ======================================
step "load for a whole drill"
startapp
waitfor "Tallowick" text 319 3 9 0
icon $SYSTEM
click 60 81
waitfor "X|Jürgen" text 223 77 1 15 text 262 77 10 15
key l
waitfor "Enter the password" text 298 210 18 15
typetext geheim1
key Return
timeout=10 waitfor "Activity|Jürgen" text 368 128 8 14 text 58 385 6 15

step "the status display names the words the drills ask"
waitfor "All words, 0 due today" text 312 228 22 14

step "the WORDS row under the starting list: a click switches it, the lists go on"
icon $LESSON
waitfor "Starting|Words" text 136 72 8 9 text 136 447 5 9
click 160 470
click 160 $((11 * lesson + 101))
click 230 $((11 * lesson + 141))
waitfor "From LESSON 2 to LESSON 2|Words to review, 0 due today" text 300 200 25 14 text 288 228 28 14
grep -qx "review=1" "$run/zendrill.cfg" || fail "zendrill.cfg does not keep the review mode"

step "R in the lesson menu switches back to all words"
icon $LESSON
waitfor "Starting|Words" text 136 72 8 9 text 136 447 5 9
key r
key Escape
waitfor "Ending" text 208 112 6 9
key Escape
waitfor "All words, 0 due today" text 312 228 22 14
grep -qx "review=0" "$run/zendrill.cfg" || fail "zendrill.cfg does not keep all words"

step "dative articles, multiple choice, lesson 2"
icon $LESSON
click 160 $((11 * lesson + 101))
click 230 $((11 * lesson + 141))
icon $TOPIC
click 150 195
waitfor "Singular dative article practice|From LESSON 2 to LESSON 2|Multiple choice" \
    text 280 160 32 14 text 300 200 25 14 text 340 260 15 14
icon $START
waitfor "What is the definite dative" text 200 90 27 14
step "all twenty words, every fourth wrong"
for ((k = 1; k <= 20; k++)); do
    answerdative $((k % 4 != 0))
    ((k == 20)) || nextquestion
done
step "the drill ends by itself and offers the five missed words again"
checkmeter 15 20 20
timeout=8 waitfor "     You missed 5 words in this|   Yes|   No" text 185 162 31 4 text 224 252 6 9 \
    text 364 252 5 9
declare -A missedword
for eng in "${!dativeresult[@]}"; do
    [[ ${dativeresult[$eng]} == 0 ]] && missedword[$eng]=1
done
((${#missedword[@]} == 5)) || fail "${#missedword[@]} words were missed, not 5"
key y
step "the repeat round asks exactly the missed words, on a fresh meter"
waitfor "What is the definite dative" text 200 90 27 14
for ((k = 1; k <= 5; k++)); do
    answerdative 1
    ((k == 5)) || nextquestion
done
for eng in "${!missedword[@]}"; do
    [[ ${dativeresult[$eng]} == 1 ]] || fail "'$eng' was missed but not asked again"
done
checkmeter 5 5 5
step "all right: the drill ends without another offer"
# The question area is cleared for the end pause, then the start screen comes back.
waitfor "|0" text 200 90 27 14 count 161 68 499 357 14
timeout=8 waitfor "Activity|Singular dative article practice" text 368 128 8 14 text 280 160 32 14
step "save after the whole drill"
icon $SYSTEM
click 60 100
timeout=10 waitfor "|" text 368 128 8 14 text 58 385 6 15
# The article byte holds the dative answers now, the earlier article answers one bit down;
# a missed word holds its right answer of the repeat round over the wrong one.
for ((r = 0; r < 20; r++)); do
    eng=${rows[r]}
    v=$((${dativeresult[$eng]} * 128 + ${artresult[$eng]:-0} * 64))
    [[ -n ${missedword[$eng]:-} ]] && v=$((128 + ${artresult[$eng]:-0} * 32))
    [[ $(historybyte $((first + r)) 0) == "$v" ]] ||
        fail "article byte of '$eng' is $(historybyte $((first + r)) 0), not $v"
done

step "delete the saved session"
icon $SYSTEM
click 60 138
waitfor "X|Jürgen" text 223 77 1 15 text 262 77 10 15
key d
waitfor "Enter the password" text 298 210 18 15
typetext geheim1
key Return
deadline=$((SECONDS + 10))
while [[ -e $run/STU1 ]]; do
    ((SECONDS < deadline)) || fail "STU1 is still there"
    sleep 0.1
done
step "the chooser shows the row empty"
timeout=10 waitfor "" text 262 77 10 15
icon $SYSTEM
click 60 81
waitfor "X|" text 223 77 1 15 text 262 77 10 15
key e
waitfor "" text 223 77 1 15
step "Esc quits without a session"
key Escape
waitexit 0
[[ ! -s $work/console.txt ]] || fail "the trainer printed: $(cat "$work/console.txt")"
echo "end-to-end session passed"
