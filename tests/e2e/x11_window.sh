#!/usr/bin/env bash
# The real window under Xvfb: title, class, fixed client size, the shown
# picture read back from a screenshot, the mouse and close messages, closing
# by Alt+F4 and by a window manager's close request, the "ERROR" box, and
# the message without a display; then the same window under a real window
# manager (openbox): minimised and restored, closed by the manager.
set -u
build=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
probe="$build/vorl_window_probe"
work=$(mktemp -d)
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Without a display (none named, or one with no server): status 1, and
# standard error names the display tried and the way without a window.
absent=400
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do absent=$((absent + 1)); done
for program in "$probe" "$build/vorl"; do
    [ -x "$program" ] || continue
    while IFS='|' read -r display expected; do
        if [ "$display" = unset ]; then
            env -u DISPLAY "$program" >out.txt 2>err.txt
        else
            DISPLAY="$display" "$program" >out.txt 2>err.txt
        fi
        status=$?
        what="$(basename "$program") with DISPLAY $display"
        [ "$status" = 1 ] || fail "$what exited $status"
        grep -qxF "$expected" err.txt || fail "$what: no \"$expected\": $(cat err.txt)"
        grep -q "graphical session.*vorl-sim" err.txt || fail "$what: no way without a window: $(cat err.txt)"
    done <<CASES
unset|vorl: cannot open display: DISPLAY is not set
|vorl: cannot open display: DISPLAY is not set
:$absent|vorl: cannot open display ":$absent"
CASES
done

. "$tests/e2e/lib/xvfb.sh"
xvfb_pid=""
wm_pid=""
trap '[ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null; [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
      [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
start_xvfb "$work" || exit 1

# Starts the probe and waits for its window; sets pid, window and log.
runs=0
start_probe() {
    runs=$((runs + 1))
    log="probe$runs.txt"
    "$probe" "$@" >"$log" 2>"probe$runs.err" &
    pid=$!
    window=""
    for _ in $(seq 100); do
        grep -q ready "$log" 2>/dev/null && window=$(xdotool search --onlyvisible --name '^Vorl$' | head -1)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    fail "the window did not appear"
    return 1
}

# Waits for the probe to end; sets status to its exit status.
wait_probe() {
    if ! wait_gone "$pid" 50; then
        kill "$pid"
        status="still running"
        return
    fi
    wait "$pid"
    status=$?
}

. "$tests/e2e/lib/probe_picture.sh"
check_picture() {
    wrong=$(probe_picture_errors "$window" 1)
    [ "$wrong" = 0 ] || fail "$wrong pixels differ from the field"
}

if start_probe; then
    name=$(xprop -id "$window" WM_NAME)
    [ "$name" = 'WM_NAME(STRING) = "Vorl"' ] || fail "title: $name"
    class=$(xprop -id "$window" WM_CLASS)
    [ "$class" = 'WM_CLASS(STRING) = "VORL3", "VORL3"' ] || fail "class: $class"
    xprop -id "$window" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "no icon"
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    echo "$hints" | grep -q "minimum size: 336 by 402" || fail "minimum size: $hints"
    echo "$hints" | grep -q "maximum size: 336 by 402" || fail "maximum size: $hints"
    geometry=$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
    [ "$geometry" = 336x402 ] || fail "client size $geometry"

    check_picture
    # A left click at client (10, 20); a captured drag to 5 left of and 3
    # above the client area, which arrives as 65536 minus the distance; a
    # move outside without capture, which does not arrive; Escape, which
    # is a character and closes nothing.
    xdotool windowmove "$window" 100 100
    sleep 0.3
    left=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    xdotool mousemove --window "$window" 10 20 click 1
    xdotool mousedown 1 mousemove $((left - 5)) $((top - 3)) sleep 0.2 mouseup 1 sleep 0.2
    xdotool mousemove $((left - 20)) $((top - 20)) sleep 0.2
    xdotool mousemove --window "$window" 50 50 key Escape
    sleep 0.5
    grep -qx "message 513 1 10 20" "$log" || fail "no left-button-down at (10, 20): $(cat "$log")"
    grep -qx "message 514 0 10 20" "$log" || fail "no left-button-up at (10, 20)"
    grep -qx "message 512 1 65531 65533" "$log" || fail "the captured drag outside did not arrive"
    grep -q "^message 512 0 $((65536 - 20)) $((65536 - 20))" "$log" && fail "a move outside arrived without capture"
    grep -qx "message 258 27 1 0" "$log" || fail "Escape did not arrive as a character"
    kill -0 "$pid" 2>/dev/null || fail "Escape closed the window"

    # Alt+F4 as a key: no window manager runs, so the window itself turns
    # it into the close command.
    xdotool key alt+F4
    wait_probe
    [ "$status" = 0 ] || fail "Alt+F4: exit status $status"
    grep -qx "message 274 61536 0 0" "$log" || fail "Alt+F4 did not arrive as SC_CLOSE"
fi

# The close request a window manager sends for the close box.
if start_probe; then
    "$build/vorl_close_request" "$window" || fail "close request not sent"
    wait_probe
    [ "$status" = 0 ] || fail "close request: exit status $status"
    grep -qx "message 274 61536 0 0" "$log" || fail "close request did not arrive as SC_CLOSE"
fi

# Without a back buffer: the one "ERROR" box, no main window, status 0.
VORL_FAIL_BACK_BUFFER=1 "$probe" >error-box.txt 2>error-box.err &
pid=$!
box=""
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^ERROR$' | head -1)
    [ -n "$box" ] && break
    sleep 0.1
done
if [ -z "$box" ]; then
    fail "no ERROR box"
    kill "$pid" 2>/dev/null
else
    [ "$(xdotool search --onlyvisible --name '^ERROR$' | wc -l)" = 1 ] || fail "more than one ERROR box"
    [ -z "$(xdotool search --onlyvisible --name '^Vorl$')" ] || fail "the main window was shown"
    import -window "$box" box.png 2>/dev/null
    xdotool mousemove --window "$box" 5 5 key Return
    wait_probe
    [ "$status" = 0 ] || fail "after the ERROR box: exit status $status"
fi

# Waits until $2 (a pattern) is in window property $1; false on timeout.
wait_property() {
    for _ in $(seq 50); do
        xprop -id "$window" "$1" 2>/dev/null | grep -q "$2" && return 0
        sleep 0.1
    done
    return 1
}

# Under a window manager, as on any desktop. It frames the window and
# offers minimising and closing, but neither resizing nor maximising.
openbox --sm-disable >openbox.log 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || fail "openbox did not start: $(cat openbox.log)"
if start_probe; then
    wait_property WM_STATE "state: Normal" || fail "the window manager did not take the window"
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    for action in MINIMIZE CLOSE MOVE; do
        echo "$actions" | grep -q "_NET_WM_ACTION_$action\b" || fail "cannot $action: $actions"
    done
    for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
        echo "$actions" | grep -q "_NET_WM_ACTION_$action\b" && fail "can $action: $actions"
    done
    geometry=$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
    [ "$geometry" = 336x402 ] || fail "framed client size $geometry"

    # "Minimize" from the system menu (F10, then the first item): the
    # window becomes an icon and its client size 0 x 0.
    xdotool windowactivate --sync "$window"
    shown=$(xdotool search --onlyvisible --name '' | wc -l)
    xdotool key F10
    for _ in $(seq 50); do
        [ "$(xdotool search --onlyvisible --name '' | wc -l)" -gt "$shown" ] && break
        sleep 0.1
    done
    xdotool key Down Return
    wait_property WM_STATE "state: Iconic" || fail "the window was not minimised"
    sleep 0.3
    grep -qx "message 274 61472 0 0" "$log" || fail "Minimize did not arrive as SC_MINIMIZE"
    [ "$(grep "^message 5 " "$log" | tail -1)" = "message 5 1 0 0" ] || fail "no 0 x 0 size when minimised"

    # Activating it again restores it: 336 x 402 and the picture.
    xdotool windowactivate --sync "$window" 2>/dev/null
    wait_property WM_STATE "state: Normal" || fail "the window was not restored"
    sleep 0.3
    [ "$(grep "^message 5 " "$log" | tail -1)" = "message 5 0 336 402" ] || fail "no 336 x 402 size when restored"
    check_picture

    # Alt+F4 belongs to the window manager now; its close request arrives.
    xdotool key alt+F4
    wait_probe
    [ "$status" = 0 ] || fail "Alt+F4 under the window manager: exit status $status"
    grep -qx "message 274 61536 0 0" "$log" || fail "the manager's Alt+F4 did not arrive as SC_CLOSE"
fi

# Closing from a task bar: the window manager sends its close request.
if start_probe; then
    "$build/vorl_close_request" --window-manager "$window" || fail "close not asked of the window manager"
    wait_probe
    [ "$status" = 0 ] || fail "close through the window manager: exit status $status"
    grep -qx "message 274 61536 0 0" "$log" || fail "the manager's close did not arrive as SC_CLOSE"
fi

[ "$failures" = 0 ] || exit 1
echo passed
