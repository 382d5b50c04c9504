#!/bin/sh
# A storm of window resizes sent to the trainer for 60 s (STORM_SECONDS), then: how soon it is
# idle again, its CPU share and memory then against before, and whether SIGTERM still ends it.
# Exits non-zero when it is not idle within 5 s or its memory moved by more than 2 MiB.
#
#   bench/storm.sh         (BUILD=<dir> to use another build folder than build-bench,
#                           TRAINER=<path> to measure another build of the trainer)
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build-bench}
for tool in xvfb-run xdotool python3; do
    command -v $tool >/dev/null || { echo "storm.sh: $tool is not installed" >&2; exit 1; }
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target zendrill zendrill_bare zendrill_presentstamp noundata
exec xvfb-run -a -s "-screen 0 1300x800x24" python3 bench/probe.py storm "$build"
