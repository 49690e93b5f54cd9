#!/usr/bin/env bash
# The program in a real X server (Xvfb, no window manager): draw with the
# left button, erase with the right, choose "Stop", "Clear" and a sand kind
# from the keyboard menu, open and close the About box, close with Alt+F4;
# then check the scene file written, start again and check that the scene
# and the settings came back.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
start_xvfb "$work" || fail "no X server"

check_scene() {
    local file=$1
    [ -f "$file" ] || fail "no scene file written"
    size=$(stat -c %s "$file")
    [ "$size" = 200588 ] || fail "scene file of $size bytes"
    [ "$(head -c 5 "$file")" = VORL3 ] || fail "no scene file magic"
    [ "$(byte "$file" 15)" = 33 ] || fail "sizes byte $(byte "$file" 15), not pen Normal, eraser Big"
    [ "$(byte "$file" 22)$(byte "$file" 23)" = 40 ] || fail "sand kind 1 is not Magical sand"
    [ "$(byte "$file" 24)$(byte "$file" 25)" = 00 ] || fail "sand kind 2 is not Normal sand"
    [ "$(byte "$file" 26)$(byte "$file" 27)" = 00 ] || fail "speed is not Stop"
    # The wall drawn along row 200 from column 50 to 250 with the Normal
    # pen covers rows 197-202; the Big eraser took columns 95-154 of it.
    for cell in "50 200" "60 197" "90 202" "160 200" "250 199" "251 202"; do
        set -- $cell
        [ "$(kind "$file" "$1" "$2")" = 1 ] || fail "cell ($1, $2) is not wall"
    done
    for cell in "100 200" "120 197" "150 202" "60 195" "60 204" "253 200" "40 200"; do
        set -- $cell
        [ "$(kind "$file" "$1" "$2")" = 0 ] || fail "cell ($1, $2) is not empty"
    done
}

echo "-- first run"
start_vorl
choose "$ItemSpeed" 0        # Stop
choose "$ItemClear"          # a fresh scene that stands still
choose "$ItemSand1" 4        # Magical sand for group 1
drag 1 50 250 200            # a wall
drag 3 100 150 200           # a gap in it

echo "-- About box"
xdotool key F10
wait_windows 3
for _ in $(seq 0 "$ItemAbout"); do xdotool key Down; done
xdotool key Return
# The box's caption is the one letter "V".
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^V$' | head -n 1) ||
    fail "no About box"
xdotool mousemove --window "$about" 10 10
sleep 0.2
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name '^V$' >/dev/null || fail "Escape closed the About box"
xdotool key Return
wait_windows 2

echo "-- close with Alt+F4"
xdotool mousemove --window "$window" 168 300
xdotool key alt+F4
wait_exit
check_scene "$run/Default.vorl"
cp "$run/Default.vorl" "$work/first.vorl"

echo "-- second run"
start_vorl
xdotool key alt+F4
wait_exit
check_scene "$run/Default.vorl"
# Below the reservoir nothing moved: one frame runs before the stop holds,
# and the gate opens only in frame 11.
below=$((52 + 60 * 336))
cmp <(tail -c +$((below + 1)) "$work/first.vorl" | head -c $((342 * 336))) \
    <(tail -c +$((below + 1)) "$run/Default.vorl" | head -c $((342 * 336))) ||
    fail "the field below the reservoir changed"

echo "-- a save that fails on close asks first"
chmod 0444 "$run/Default.vorl"
cp "$run/Default.vorl" "$work/protected.vorl"
start_vorl
close_and_answer Escape     # "No": the program keeps running
wait_windows 2
kill -0 "$vorl_pid" 2>/dev/null || fail "the program ended after No"
close_and_answer Return     # "No" is the default: the program keeps running
wait_windows 2
kill -0 "$vorl_pid" 2>/dev/null || fail "the program ended on Return"
close_and_answer y          # "Yes": close without the save
wait_exit
cmp -s "$run/Default.vorl" "$work/protected.vorl" || fail "the write-protected file changed"

echo "-- a damaged scene file is kept aside and the player is told"
chmod 0644 "$run/Default.vorl"
head -c 1000 "$work/protected.vorl" >"$run/Default.vorl"
start_vorl
box=$(message_box) || fail "no box for the damaged file"
xdotool mousemove --window "$box" 10 10
sleep 0.2
xdotool key Return
wait_windows 2
cmp -s "$run/Default.vorl.damaged" <(head -c 1000 "$work/protected.vorl") || fail "damaged file not kept"
xdotool mousemove --window "$window" 168 300
xdotool key alt+F4
wait_exit
[ "$(stat -c %s "$run/Default.vorl")" = 200588 ] || fail "no new scene saved after the damaged one"
echo "passed"
