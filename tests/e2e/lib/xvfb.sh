# Helpers of the scripts that need a real window: an X server of the
# test's own, and waiting for a process to end.
# Sourced; not a test itself.

# How much longer than on a quiet machine each wait may take before it
# gives up: VORL_TIME_FACTOR, a whole number (test.sh --busy raises it).
time_factor=${VORL_TIME_FACTOR:-1}
[[ $time_factor =~ ^[1-9][0-9]*$ ]] || time_factor=1

# Starts Xvfb (800 x 600 unless $2 gives another size such as 1920x1080;
# 24 bits) on a display number that it picks itself, keeping its files in
# folder $1. Sets xvfb_pid, which the caller stops, and exports DISPLAY.
# Returns 1 when the server does not answer.
start_xvfb() {
    local dir=$1 size=${2:-800x600}
    Xvfb -displayfd 9 -screen 0 "${size}x24" -nolisten tcp 9>"$dir/xvfb-display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq $((300 * time_factor))); do
        [ -s "$dir/xvfb-display" ] && break
        sleep 0.1
    done
    [ -s "$dir/xvfb-display" ] || { echo "Xvfb did not start: $(cat "$dir/xvfb.log")"; return 1; }
    export DISPLAY=":$(head -n 1 "$dir/xvfb-display")"
    xdpyinfo >/dev/null 2>&1 || { echo "cannot reach $DISPLAY"; return 1; }
}

# Waits up to $2 tenths of a second (default 300), times the time factor,
# for process $1 to end. Returns 1 when it is still running.
wait_gone() {
    local pid=$1 tenths=$((${2:-300} * time_factor))
    for _ in $(seq "$tenths"); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$pid" 2>/dev/null
}
