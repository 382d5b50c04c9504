#!/bin/sh
# Installs the build into a scratch prefix, moves the installed tree elsewhere, and checks that
# the moved trainer still finds its noun data beside itself, that zendrill-nouns accepts the
# installed data, and that the desktop entry's command starts the trainer in the per-user folder.
#
#   install_test.sh CMAKE BUILDDIR
set -u
cmake=$1
build=$2

if [ "${INSIDE_XVFB:-}" != 1 ]; then
    command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is not installed"; exit 1; }
    command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }
    INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" "$@"
fi

t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$t/p" >"$t/install.log" 2>&1 ||
    { cat "$t/install.log"; echo "FAIL: cmake --install"; exit 1; }
for f in bin/zendrill bin/zendrill-nouns share/zendrill/noun.ge share/zendrill/noun.key \
    share/applications/zendrill.desktop share/icons/hicolor/48x48/apps/zendrill.png share/icons/hicolor/64x64/apps/zendrill.png \
    share/icons/hicolor/128x128/apps/zendrill.png; do
    [ -f "$t/p/$f" ] || fail "$f was not installed"
done
mv "$t/p" "$t/moved"
p=$t/moved

"$p/bin/zendrill-nouns" check "$p/share/zendrill/noun.ge" "$p/share/zendrill/noun.key" \
    >"$t/check.log" 2>&1 || { cat "$t/check.log"; fail "zendrill-nouns rejects the installed data"; }

# Starts a command in the background and waits up to 20 s for the trainer's window. On success
# the trainer's pid is in $pid; it is then asked to quit as a window manager would. Under a
# heavily loaded sanitizer build an instance now and then ends by itself, normally, a fraction
# of a second after it started and before its window could be seen (about once in fifteen
# starts with every core busy, never seen unloaded; the cause is not known yet). Such a start is
# tried once more, and the test still fails when the second one ends too.
started() {
    startonce "$@" && return 0
    [ "$early" = 1 ] || return 1
    echo "note: the trainer ended at once ($(tr '\n' ' ' <"$t/out.log" | cut -c1-200)); starting it again"
    startonce "$@"
}
startonce() {
    early=0
    "$@" >"$t/out.log" 2>&1 &
    pid=$!
    n=0
    while [ $n -lt 200 ]; do
        if xdotool search --name '^Zendrill$' >/dev/null 2>&1; then return 0; fi
        if ! kill -0 $pid 2>/dev/null; then
            [ $n -lt 10 ] && early=1
            break
        fi
        sleep 0.1
        n=$((n + 1))
    done
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    return 1
}
stop() {
    kill -TERM $pid 2>/dev/null
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    if kill -0 $pid 2>/dev/null; then
        fail "the trainer did not quit on SIGTERM within 10 s"
        kill -KILL $pid
    fi
    wait $pid 2>/dev/null
    # The window is gone before the next start looks for one.
    while xdotool search --name '^Zendrill$' >/dev/null 2>&1; do sleep 0.1; done
}

# From a folder that holds no data, the moved trainer reads the data beside itself.
mkdir "$t/elsewhere"
cd "$t/elsewhere" || exit 1
if started "$p/bin/zendrill"; then stop; else fail "the moved trainer opened no window"; fi
if grep -q "Unable to read datafile" "$t/out.log"; then
    fail "the moved trainer did not find its data: $(cat "$t/out.log")"
fi

# And it is that copy it reads: with the moved key damaged, the complaint names the moved tree.
cp "$p/share/zendrill/noun.key" "$t/noun.key"
echo damaged >"$p/share/zendrill/noun.key"
"$p/bin/zendrill" >"$t/out.log" 2>&1
grep -q "$p/.*noun.key" "$t/out.log" ||
    fail "the moved trainer did not read the moved data: $(cat "$t/out.log")"
cp "$t/noun.key" "$p/share/zendrill/noun.key"

# The desktop entry's command, quoted as the entry format says: a string value whose "\\"
# stands for "\", then arguments in sh-style double quotes.
line=$(sed -n 's/^Exec=//p' "$p/share/applications/zendrill.desktop" | sed 's/\\\\/\\/g')
[ -n "$line" ] || fail "the desktop entry has no Exec line"
eval "set -- $line"
for xdg in "" "$t/xdg"; do
    if [ -n "$xdg" ]; then want=$xdg/zendrill; else want=$t/home/.local/share/zendrill; fi
    mkdir -p "$t/home"
    if started env HOME="$t/home" XDG_DATA_HOME="$xdg" PATH="$p/bin:$PATH" "$@"; then
        cwd=$(readlink "/proc/$pid/cwd")
        [ "$cwd" = "$want" ] || fail "desktop start (XDG_DATA_HOME='$xdg') runs in '$cwd', not '$want'"
        stop
    else
        fail "desktop start (XDG_DATA_HOME='$xdg') opened no window: $(cat "$t/out.log")"
    fi
done

if [ $failures -ne 0 ]; then exit 1; fi
echo "installed tree works after moving"
