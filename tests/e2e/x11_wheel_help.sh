#!/usr/bin/env bash
# The wheel and Help's box in the real program under Xvfb: the wheel over
# the field steps the pen's size, and the eraser's while the right button
# is held, and the title names it; at zoom 3 Help's OK button has grown
# with its text, so that a click where only a grown button reaches closes
# the box.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
sim="$bin/vorl-sim"
. "$tests/e2e/lib/vorl_app.sh"
# Room for the window and Help's box at zoom 3.
start_xvfb "$work" 2400x2600 || fail "no X server"
(cd "$run" && "$sim" --speed 0 --save still.vorl) >/dev/null || fail "vorl-sim"

echo "-- the wheel steps the pen, and the eraser while the right button is held"
start_vorl still.vorl
xdotool mousemove --window "$window" 168 300
for _ in 1 2 3; do xdotool click 5; done
wait_title '^Vorl - pen: Thin, the smallest$'
xdotool click 4
wait_title '^Vorl - pen: Normal$'
xdotool mousedown 3
sleep 0.2
for _ in 1 2 3; do xdotool click 4; done
wait_title '^Vorl - eraser: Big, the largest$'
xdotool mouseup 3
close_vorl
# Byte 15: the pen's size in bits 0-3, the eraser's in bits 4-7.
[ "$(byte "$run/still.vorl" 15)" = $((2 * 16 + 1)) ] || fail "the sizes saved are not Normal and Big"

echo "-- at zoom 3 Help's OK button grows with the text"
start_vorl --zoom 3 still.vorl
xdotool key F1
help=$(other_window '^Vorl Help$') || fail "no help box on F1"
eval "$(xdotool getwindowgeometry --shell "$help")"
# An 80 x 26 button at the bottom right with margins of 12 (the size at
# the smallest zoom) lies wholly right of and below this point.
xdotool mousemove --window "$help" $((WIDTH - 118)) $((HEIGHT - 50)) click 1
gone() { ! xdotool search --onlyvisible --name '^Vorl Help$' >/dev/null 2>&1; }
poll gone || fail "the click missed Help's OK button: it did not grow"
close_vorl
echo "passed"
