# An X server of the test's own, for the scripts that need a real window.
# Sourced; not a test itself.

# Starts Xvfb (800 x 600, 24 bits) on a display number that it picks
# itself, keeping its files in folder $1. Sets xvfb_pid, which the caller
# stops, and exports DISPLAY. Returns 1 when the server does not answer.
start_xvfb() {
    local dir=$1
    Xvfb -displayfd 9 -screen 0 800x600x24 -nolisten tcp 9>"$dir/xvfb-display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$dir/xvfb-display" ] && break
        sleep 0.1
    done
    [ -s "$dir/xvfb-display" ] || { echo "Xvfb did not start: $(cat "$dir/xvfb.log")"; return 1; }
    export DISPLAY=":$(head -n 1 "$dir/xvfb-display")"
    xdpyinfo >/dev/null 2>&1 || { echo "cannot reach $DISPLAY"; return 1; }
}
