#!/usr/bin/env bash
# The play comforts in the real program under Xvfb on a 1920 x 1080 screen:
# the window opens at zoom 2; "." steps exactly one frame, as vorl-sim's
# frames do; a stroke at zoom 2 lands on the cells under the pointer and
# shows at once while stopped; a drag whose button is released while the
# menu is open ends; the keyboard path to "Speed" still works and Space
# pauses; a quick stroke is a closed wall; the zoom keys, the "Zoom" menu
# and --zoom size the window, within the screen and centred; the
# picture at zoom 2, pixel by pixel; the command line's help, version and
# mistakes.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
sim="$bin/vorl-sim"

echo "-- the command line, without a display"
code=0
env -u DISPLAY "$vorl" --help >"$work/out" 2>"$work/err" || code=$?
[ "$code" = 0 ] || fail "--help exited $code"
head -n 1 "$work/out" | grep -qx 'usage: vorl \[--zoom N\] \[--desktop\] \[--help\] \[--version\] \[--\] \[FILE\]' ||
    fail "--help printed: $(cat "$work/out")"
env -u DISPLAY "$vorl" --version >"$work/out" || fail "--version failed"
grep -qx "vorl 3.0" "$work/out" || fail "--version printed: $(cat "$work/out")"
# An answer that cannot be written is a failure.
for args in --help --version; do
    code=0
    env -u DISPLAY "$vorl" $args >/dev/full 2>"$work/err" || code=$?
    [ "$code" = 1 ] || fail "$args >/dev/full exited $code"
done
for args in "--zoom 9" "--zoom" "--frames 3" "-x"; do
    code=0
    # shellcheck disable=SC2086
    env -u DISPLAY "$vorl" $args >"$work/out" 2>"$work/err" || code=$?
    [ "$code" = 2 ] || fail "$args exited $code"
    [ ! -s "$work/out" ] || fail "$args printed on standard output"
    grep -q "^usage: vorl" "$work/err" || fail "$args gave no usage on standard error"
done

start_xvfb "$work" 1920x1080 || fail "no X server"

size() { xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
size_is() { [ "$(size)" = "$1" ]; }
# Waits for the window's size to become $1.
wait_size() {
    poll size_is "$1" || fail "window size $(size), not $1"
}
# Ctrl+S, then waits until the scene file has been written anew.
save_now() {
    local before
    before=$(stat -c %Y.%s "$run/Default.vorl" 2>/dev/null || echo none)
    rm -f "$run/Default.vorl"
    xdotool key ctrl+s
    poll test -s "$run/Default.vorl" || fail "Ctrl+S wrote no scene file (before: $before)"
}
# Colour of window pixel ($1, $2) as RRGGBB.
pixel() {
    import -window "$window" "$work/shot.png"
    convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
speed() { echo "$(byte "$1" 26)$(byte "$1" 27)"; }
# Presses the left button at window pixel ($1, $3) and moves it, held, to
# ($2, $3), four pixels (two cells at zoom 2) a step.
press_and_move() {
    xdotool mousemove --window "$window" "$1" "$3"
    sleep 0.1
    xdotool mousedown 1
    for x in $(seq "$1" 4 "$2"); do
        xdotool mousemove --window "$window" "$x" "$3"
    done
    sleep 0.2
}

# A new scene that stands still, made without the window.
(cd "$run" && "$sim" --frames 0 --speed 0 --save start.vorl) || fail "vorl-sim could not make the scene"
cp "$run/start.vorl" "$run/Default.vorl"

echo "-- zoom 2 fits a 1920 x 1080 screen; three steps of one frame each"
start_vorl
wait_size 672x804
for _ in 1 2 3; do
    xdotool key period
    sleep 0.3
done
save_now
# The cycle runs one frame before the stop holds, then one per "."; the
# gate acts first in frame 11, so its clock seed does not matter here.
(cd "$run" && "$sim" --scene start.vorl --frames 4 --seed 1 --save expected.vorl) || fail "vorl-sim failed"
cmp -s "$run/expected.vorl" "$run/Default.vorl" || fail "the stepped scene is not vorl-sim's after 4 frames"
(cd "$run" && "$sim" --scene start.vorl --frames 5 --seed 1 --save more.vorl) || fail "vorl-sim failed"
cmp -s "$run/more.vorl" "$run/Default.vorl" && fail "vorl-sim's frame 5 is its frame 4: the comparison proves nothing"

echo "-- a stroke at zoom 2 lands under the pointer and shows while stopped"
wall=$(pixel 1 1)
[ "$(pixel 200 400)" != "$wall" ] || fail "the field is wall where the stroke goes"
# Pointer pixels 100-500 on row 400: cells 50-250 of row 200, "Normal" pen.
press_and_move 100 500 400
xdotool mouseup 1
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
poll pixel_is 200 400 "$wall" || fail "the stroke does not show while stopped"
[ "$(pixel 201 401)" = "$wall" ] || fail "the stroke's cell is not a 2 x 2 square"
save_now
for cell in "47 197" "50 200" "250 202" "252 199"; do
    set -- $cell
    [ "$(kind "$run/Default.vorl" "$1" "$2")" = 1 ] || fail "cell ($1, $2) is not wall"
done
for cell in "46 200" "253 200" "100 196" "100 203" "500 400"; do
    set -- $cell
    [ "$1" -lt 336 ] || continue
    [ "$(kind "$run/Default.vorl" "$1" "$2")" = 0 ] || fail "cell ($1, $2) is not empty"
done

echo "-- a quick stroke leaves a closed wall"
# Jumps of 60 and of 50 x 50 cells, ten times the "Normal" pen's square.
xdotool mousemove --window "$window" 60 760
sleep 0.1
xdotool mousedown 1
for x in 180 300 420 540 600; do xdotool mousemove --window "$window" "$x" 760; done
sleep 0.1
xdotool mouseup 1
xdotool mousemove --window "$window" 60 100
sleep 0.1
xdotool mousedown 1
for step in 1 2 3 4; do xdotool mousemove --window "$window" $((60 + 100 * step)) $((100 + 100 * step)); done
sleep 0.1
xdotool mouseup 1
sleep 0.3
save_now
for x in $(seq 30 300); do
    [ "$(kind "$run/Default.vorl" "$x" 380)" = 1 ] || fail "the quick stroke has a gap at ($x, 380)"
done
for i in $(seq 0 200); do
    [ "$(kind "$run/Default.vorl" $((30 + i)) $((50 + i)))" = 1 ] ||
        fail "the quick diagonal stroke has a gap at ($((30 + i)), $((50 + i)))"
done

echo "-- a drag whose button is released while the menu is open ends"
press_and_move 100 140 600
xdotool key F10
wait_windows 3
xdotool mouseup 1
sleep 0.2
xdotool key Escape
wait_windows 2
# No button held: these moves must not draw (row 350 of cells).
for x in $(seq 100 4 500); do
    xdotool mousemove --window "$window" "$x" 700
done
sleep 0.3
save_now
[ "$(kind "$run/Default.vorl" 60 300)" = 1 ] || fail "the drag before the menu did not draw"
for x in 50 100 150 200 250; do
    [ "$(kind "$run/Default.vorl" "$x" 350)" = 0 ] || fail "a move without a button drew at ($x, 350)"
done

echo "-- the keyboard path to \"Speed\"; Space pauses and resumes"
xdotool mousemove --window "$window" 168 300
choose "$ItemSpeed" 1        # Slow
save_now
[ "$(speed "$run/Default.vorl")" = 10 ] || fail "speed $(speed "$run/Default.vorl"), not Slow"
xdotool key space
save_now
[ "$(speed "$run/Default.vorl")" = 00 ] || fail "Space did not stop"
xdotool key space
save_now
[ "$(speed "$run/Default.vorl")" = 10 ] || fail "Space did not resume Slow"

echo "-- zoom by key and by the menu, within the screen, about the window's centre"
eval "$(xdotool getwindowgeometry --shell "$window")"
centre="$((X + WIDTH / 2)),$((Y + HEIGHT / 2))"
xdotool key ctrl+minus
wait_size 336x402
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$((X + WIDTH / 2)),$((Y + HEIGHT / 2))" = "$centre" ] || fail "the centre moved from $centre to $X,$Y + half of ${WIDTH}x$HEIGHT"
xdotool mousemove --window "$window" 100 100
xdotool key ctrl+plus
wait_size 672x804
# 3x would be 1206 pixels tall: neither the key nor the menu offers it,
# and the key says so.
xdotool mousemove --window "$window" 100 100
xdotool key ctrl+plus
wait_title '^Vorl - 2x is the largest zoom on this screen$'
size_is 672x804 || fail "Ctrl+Plus went beyond the screen: $(size)"
ItemZoom=10
choose "$ItemZoom" 2         # past the last item, 2x
size_is 672x804 || fail "the menu offered a zoom beyond the screen: $(size)"
choose "$ItemZoom" 0         # 1x
wait_size 336x402
xdotool mousemove --window "$window" 100 100
xdotool key alt+F4
wait_exit

echo "-- --zoom beyond the screen gets the largest that fits, centred; -- lets a file named like an option open"
cp "$run/start.vorl" "$run/--zoom"
start_vorl --zoom 3 -- --zoom
wait_size 672x804
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X" = 624 ] && [ "$Y" = 138 ] || fail "the window is not centred on 1920 x 1080: at $X,$Y"
xdotool key alt+F4
wait_exit
cmp -s "$run/start.vorl" "$run/--zoom" && fail "the scene was not saved to the file named --zoom"
[ "$(head -c 5 "$run/--zoom")" = VORL3 ] || fail "--zoom is no scene file"
echo "-- every pixel at zoom 2 is its cell's colour, unsmoothed"
probe="$bin/vorl_window_probe"
if [ -x "$probe" ]; then
    . "$tests/e2e/lib/probe_picture.sh"
    "$probe" --zoom 2 >"$work/probe.log" 2>&1 &
    vorl_pid=$!
    poll grep -q ready "$work/probe.log" || fail "the probe did not start"
    window=$(xdotool search --onlyvisible --name '^Vorl$' | head -n 1)
    wait_size 672x804
    wrong=$(probe_picture_errors "$window" 2)
    [ "$wrong" = 0 ] || fail "$wrong pixels at zoom 2 differ from their cells"
    xdotool mousemove --window "$window" 21 41 click 1
    poll grep -qx "message 513 1 10 20" "$work/probe.log" || fail "pixel (21, 41) at zoom 2 is not cell (10, 20)"
    xdotool key alt+F4
    wait_exit
fi
echo "passed"
