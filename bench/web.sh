#!/bin/sh
# Measures the web version in headless Chromium side by side with the desktop trainer, in one
# run: bench/report.sh takes the desktop figures and writes docs/performance.md, then
# bench/webprobe.py adds the web version's (transfer size, start-up, key to frame, idle CPU,
# the password hash's cost) as its section, and bench/davbench.py the class folder's on Apache's
# WebDAV (the offline start, a save beyond its PUT, the teacher's page). Exit status 1 when a
# goal is missed.
#
#   bench/web.sh           (BUILD=<dir> to use another build folder than build-bench)
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build-bench}
for tool in emcc chromium python3; do
    command -v $tool >/dev/null || { echo "web.sh: $tool is not installed (make web-deps)" >&2; exit 1; }
done
make --no-print-directory web >/dev/null
BUILD=$build bench/report.sh
cmake --build "$build" -j "$(nproc)" --target websessiontool >/dev/null
status=0
python3 bench/webprobe.py build-web "$build" docs/performance.md || status=$?
python3 bench/davbench.py build-web "$build" docs/performance.md || status=$?
exit $status
