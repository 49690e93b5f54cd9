#!/usr/bin/env bash
# Benchmarks of the real window under Xvfb (figures, not pass or fail):
# the cost of one present at each zoom, the frames per second of the whole frame cycle
# at "No wait", and the processor time while the speed is "Stop" and "Slow".
#   bash bench/window_cycle.sh [build folder] [seconds per mode]
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-5}
probe="$build/vorl_window_probe"
work=$(mktemp -d)
. "$(dirname "$0")/../tests/e2e/lib/xvfb.sh"
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
# A screen big enough for the window at zoom 8 (2688 x 3216), so that
# every present is drawn whole.
start_xvfb "$work" 2700x3300

"$probe" --bench-present 500
for speed in 4 1 0; do
    "$probe" --cycle "$speed" "$seconds"
done
