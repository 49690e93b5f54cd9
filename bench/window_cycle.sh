#!/usr/bin/env bash
# Benchmarks of the real window under Xvfb (figures, not pass or fail):
# the cost of one present, the frames per second of the whole frame cycle
# at "No wait", and the processor time while the speed is "Stop" and "Slow".
#   bash bench/window_cycle.sh [build folder] [seconds per mode]
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-5}
probe="$build/vorl_window_probe"
display=70
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$probe" --bench-present 2000
for speed in 4 1 0; do
    "$probe" --cycle "$speed" "$seconds"
done
