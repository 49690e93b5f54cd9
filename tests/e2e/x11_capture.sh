#!/usr/bin/env bash
# Undo, screenshots and recordings in the real window (Xvfb, no window
# manager), by their keys: a stroke undone leaves the scene as it was; the
# screenshot equals vorl-sim's picture of the same scene and is noted in
# the title for two seconds; a recording stopped by its key and one
# stopped by closing the window are both whole GIFs.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
sim="$bin/vorl-sim"
. "$tests/e2e/lib/vorl_app.sh"
command -v identify >/dev/null || { echo "missing identify"; exit 1; }
start_xvfb "$work" || fail "no X server"

# The newest capture file with extension $1 in the run folder.
newest() { ls -t "$run" | grep -E "^vorl-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.$1\$" | head -n 1; }

# A scene that stands still ("Stop"), and the same after the one frame
# that runs before the stop holds (the gate acts only from frame 11).
(cd "$run" && "$sim" --speed 0 --save still.vorl && cp still.vorl start.vorl &&
    "$sim" --scene still.vorl --frames 1 --no-gate --save first.vorl &&
    "$sim" --scene first.vorl --png expected.png) >/dev/null || fail "vorl-sim"

echo "-- a stroke undone, a screenshot"
start_vorl still.vorl
xdotool mousemove --window "$window" 50 200 mousedown 1
for x in 60 90 120 150 180; do xdotool mousemove --window "$window" "$x" 200; done
xdotool mouseup 1
sleep 0.3
xdotool key ctrl+z
sleep 0.3
xdotool key F12
wait_title '^Vorl - saved vorl-[0-9-]+\.png$'
shot=$(newest png)
[ "$title" = "Vorl - saved $shot" ] || fail "title \"$title\" for $shot"
cmp -s "$run/$shot" "$run/expected.png" || fail "the screenshot is not the scene's picture"
wait_title '^Vorl - Paused$'
close_vorl
cmp -s "$run/still.vorl" "$run/first.vorl" || fail "the undone stroke is still in the scene"

echo "-- recordings"
(cd "$run" && "$sim" --scene start.vorl --speed 2 --save running.vorl) >/dev/null || fail "vorl-sim"
start_vorl running.vorl
xdotool key shift+F12
wait_title '^Vorl - recording vorl-[0-9-]+\.gif$'
# Recording until the file holds a good many pictures, however slowly the
# machine draws them: each picture's control block begins 21 F9 04.
gif_blocks() { LC_ALL=C grep -ao $'\x21\xf9\x04' "$run/$(newest gif)" | wc -l; }
more_than_20_pictures() { [ "$(gif_blocks)" -gt 20 ]; }
poll more_than_20_pictures || fail "the recording did not grow"
xdotool key shift+F12
wait_title '^Vorl - saved vorl-[0-9-]+\.gif \([0-9]+ pictures\)$'
gif=$(newest gif)
pictures=$(echo "$title" | sed 's/.*(\([0-9]*\) pictures)$/\1/')
[ "$pictures" -gt 10 ] || fail "$pictures pictures in a recording whose file held more than 20"
[ "$(identify "$run/$gif" | wc -l)" = "$pictures" ] || fail "$gif does not hold $pictures pictures"
# A new second, for a new name.
second=$(date +%s)
new_second() { [ "$(date +%s)" != "$second" ]; }
poll new_second
xdotool key shift+F12
wait_title '^Vorl - recording '
closing=$(newest gif)
[ "$closing" != "$gif" ] || fail "the second recording did not get a file of its own"
sleep 0.5
close_vorl
identify "$run/$closing" >/dev/null 2>&1 || fail "the recording cut by closing is not a whole GIF"
[ "$(tail -c 1 "$run/$closing" | od -An -tx1 | tr -d ' ')" = 3b ] || fail "no GIF trailer"
echo "passed"
