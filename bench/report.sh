#!/bin/sh
# Measures the trainer's start-up, memory, idle CPU and key-to-frame delay against a bare SDL2
# window, side by side under Xvfb, and writes the figures to docs/performance.md.
#
#   bench/report.sh        (BUILD=<dir> to use another build folder than build-bench)
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build-bench}
for tool in xvfb-run xdotool import python3; do
    command -v $tool >/dev/null || { echo "report.sh: $tool is not installed" >&2; exit 1; }
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target zendrill zendrill_bare zendrill_presentstamp noundata
exec xvfb-run -a -s "-screen 0 1300x800x24" python3 bench/probe.py report "$build" docs/performance.md
