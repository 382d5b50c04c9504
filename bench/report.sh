#!/bin/sh
# Measures the trainer's start-up, memory, idle CPU, key-to-frame delays, full-screen changes
# (at scales 1, 2 and 3) and the progress meter's pie against a bare SDL2 window under Xvfb, and
# writes the figures to docs/performance.md.
#
#   bench/report.sh        (BUILD=<dir> to use another build folder than build-bench,
#                           TRAINER=<path> to measure another build of the trainer)
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build-bench}
for tool in xvfb-run xdotool import python3; do
    command -v $tool >/dev/null || { echo "report.sh: $tool is not installed" >&2; exit 1; }
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target zendrill zendrill_bare zendrill_presentstamp noundata
cmake --build "$build" -j "$(nproc)" --target zendrill_bench 2>/dev/null ||
    echo "report.sh: no benchmark program (libbenchmark missing): the pie's row is left out" >&2
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT
xvfb-run -a -s "-screen 0 1300x800x24" python3 bench/probe.py window "$build" "$parts/window.json"
xvfb-run -a -s "-screen 0 2600x1500x24" python3 bench/probe.py scaled "$build" "$parts/scaled.json"
python3 bench/probe.py write "$parts/window.json" "$parts/scaled.json" "$build" docs/performance.md
