#!/bin/sh
# Starts the trainer under Xvfb and reports its CPU share over 10 s idle on the start screen and
# its resident memory; exits non-zero when either misses its target (0.1% of a core, 20 MiB).
#
#   bench/idle.sh          (BUILD=<dir> to use another build folder than build-bench)
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build-bench}
for tool in xvfb-run xdotool python3; do
    command -v $tool >/dev/null || { echo "idle.sh: $tool is not installed" >&2; exit 1; }
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target zendrill zendrill_bare zendrill_presentstamp noundata
exec xvfb-run -a -s "-screen 0 1024x768x24" python3 bench/probe.py idle "$build"
