# What the scripts that drive the real program share: its folders and
# clean-up, starting it, the keyboard menu, dragging and reading cells of
# a scene file. Sourced first, with bin (the build's programs) and tests
# (the tests folder) set; it makes work (a temporary folder, removed at
# exit with the program and the X server) and run (the program's folder
# inside it), and sources xvfb.sh. Not a test itself.

# In a sanitizer build, leaks inside the system's font libraries are theirs.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$tests/fixtures/lsan_x11.supp}"
vorl="$bin/vorl"
[ -x "$vorl" ] || { echo "no program at $vorl"; exit 1; }
for tool in Xvfb xdotool xdpyinfo import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

work=$(mktemp -d)
run="$work/run"
mkdir "$run"
xvfb_pid=""
vorl_pid=""
cleanup() {
    [ -z "$vorl_pid" ] || kill "$vorl_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ ! -s "$work/vorl.log" ] || { echo "-- program output:"; cat "$work/vorl.log"; }
    exit 1
}

. "$tests/e2e/lib/xvfb.sh"

start_vorl() {
    start_vorl_titled '^Vorl( - Paused)?$' "$@"
}

# start_vorl for a window whose title matches $1 from the start (a replay
# playing).
start_vorl_titled() {
    local title=$1
    shift
    (cd "$run" && exec "$vorl" "$@") >"$work/vorl.log" 2>&1 &
    vorl_pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -n 1) ||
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

# Closes the window with Alt+F4 and checks that the program ended with 0.
close_vorl() {
    xdotool mousemove --window "$window" 168 300
    xdotool key alt+F4
    wait_exit
}

# Waits up to $2 tenths of a second (default 300: a loaded machine can be
# slow, and a title that comes sooner ends the wait), times the time
# factor, for the window title to match $1.
wait_title() {
    for _ in $(seq $((${2:-300} * time_factor))); do
        title=$(xdotool getwindowname "$window")
        [[ $title =~ $1 ]] && return 0
        sleep 0.1
    done
    fail "title \"$title\", wanted $1"
}

# Runs "$@" every tenth of a second until it succeeds, for thirty seconds
# (times the time factor) at the most; false when it never did.
poll() {
    for _ in $(seq $((300 * time_factor))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
windows_are() { [ "$(visible_windows)" = "$1" ]; }
# Waits until $1 windows are visible: the root, the program's window, and
# one more for each open menu level (there is no window manager).
wait_windows() {
    poll windows_are "$1" || fail "expected $1 visible windows, found $(visible_windows)"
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
# The speed stored in scene file $1 (16 bits at offset 26), as two
# decimal bytes ("20" for "Normal"): a scene saved at the end of a run
# shows the speed chosen during it.
speed_of() { echo "$(byte "$1" 26)$(byte "$1" 27)"; }
# The newest GIF recording in the run folder.
newest_gif() { ls -t "$run" | grep -E '^vorl-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.gif$' | head -n 1; }
# Fails unless GIF $1 is whole: it ends with the trailer and decodes.
gif_whole() {
    [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 3b ] || fail "$1 lacks the GIF trailer"
    "$bin/vorl_gif_check" --delays "$1" >/dev/null || fail "$1 does not decode"
}
# Kind bits of cell ($2, $3) in scene file $1 (cells start at 52 without a
# background picture).
kind() { echo $(( $(byte "$1" $((52 + $3 * 336 + $2))) & 7 )); }

# The one visible window whose name matches $1 that is not the program's
# own, waited for up to $2 tenths of a second (default 300, times the
# time factor).
other_window() {
    for _ in $(seq $((${2:-300} * time_factor))); do
        for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
            [ "$w" = "$window" ] || { echo "$w"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# The one visible window named "Vorl" that is not the program's own: a
# message box.
message_box() { other_window '^Vorl$'; }

# Closes the window with Alt+F4 and answers the box that then asks with
# key $1.
close_and_answer() {
    xdotool mousemove --window "$window" 168 300
    xdotool key alt+F4
    box=$(message_box) || fail "no box on close"
    xdotool mousemove --window "$box" 10 10
    sleep 0.2
    xdotool key "$1"
}

# open_now WHAT: opens what an ending must cope with: "menu" (the menu),
# "submenu" (the Pen submenu), "about" (the About box), "chooser" (Open…'s
# file chooser) or "recording" (a GIF recording); anything else opens
# nothing.
open_now() {
    case $1 in
    chooser)
        xdotool key ctrl+o
        wait_windows 3
        ;;
    menu | submenu | about)
        xdotool key F10
        wait_windows 3
        ;;&
    submenu)
        for _ in $(seq 0 "$ItemPen"); do xdotool key Down; done
        xdotool key Right
        wait_windows 4
        ;;
    about)
        for _ in $(seq 0 "$ItemAbout"); do xdotool key Down; done
        xdotool key Return
        wait_windows 3
        ;;
    recording)
        xdotool key shift+F12
        wait_title '^Vorl - recording vorl-[0-9-]+\.gif$'
        ;;
    esac
}
