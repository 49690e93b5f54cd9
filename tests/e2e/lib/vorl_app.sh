# Helpers of the scripts that drive the real program: starting it, the
# keyboard menu, dragging and reading cells of a scene file. Sourced after
# xvfb.sh, with these set by the caller: vorl (the program), run (its
# folder), work (where its output goes), vorl_pid (empty) and a fail
# function. Not a test itself.

start_vorl() {
    (cd "$run" && exec "$vorl" "$@") >"$work/vorl.log" 2>&1 &
    vorl_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorl$' | head -n 1) ||
        fail "no window appeared"
    # Without a window manager nobody gives the focus; keys go where the
    # pointer is.
    xdotool mousemove --window "$window" 168 300
    sleep 0.5
}

# Waits for the program to end and checks that it ended with 0.
wait_exit() {
    wait_gone "$vorl_pid" || fail "the program did not end"
    code=0
    wait "$vorl_pid" || code=$?
    vorl_pid=""
    [ "$code" = 0 ] || fail "exit code $code"
}

# Waits until $1 windows are visible: the root, the program's window, and
# one more for each open menu level (there is no window manager).
wait_windows() {
    for _ in $(seq 100); do
        [ "$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "expected $1 visible windows, found $(xdotool search --onlyvisible --name '' | wc -l)"
}

# Opens the menu with F10, walks down to item $1 (0 = "Minimize"; the
# separators are not items), and in its submenu down to item $2 if given.
choose() {
    wait_windows 2
    xdotool key F10
    wait_windows 3
    for _ in $(seq 0 "$1"); do xdotool key Down; done
    if [ $# -gt 1 ]; then
        xdotool key Right
        wait_windows 4
        for _ in $(seq 1 "$2"); do xdotool key Down; done
    fi
    xdotool key Return
    wait_windows 2
    sleep 0.2
}
ItemClear=3
ItemPen=4
ItemSand1=6
ItemSpeed=8
ItemAbout=9

# A slow drag with button $1 from ($2, $4) to ($3, $4), two cells a step.
drag() {
    xdotool mousemove --window "$window" "$2" "$4"
    sleep 0.1
    xdotool mousedown "$1"
    for x in $(seq "$2" 2 "$3"); do
        xdotool mousemove --window "$window" "$x" "$4"
    done
    sleep 0.1
    xdotool mouseup "$1"
    sleep 0.2
}

# Byte at offset $2 of file $1, as a decimal number.
byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }
# Kind bits of cell ($2, $3) in scene file $1 (cells start at 52 without a
# background picture).
kind() { echo $(( $(byte "$1" $((52 + $3 * 336 + $2))) & 7 )); }
