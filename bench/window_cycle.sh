#!/usr/bin/env bash
# Benchmarks of the real window under Xvfb (figures, not pass or fail):
# the cost of one present, the frames per second of the whole frame cycle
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
start_xvfb "$work"

"$probe" --bench-present 2000
for speed in 4 1 0; do
    "$probe" --cycle "$speed" "$seconds"
done
