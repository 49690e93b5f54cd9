#!/usr/bin/env bash
# What the window tells a player, in the real program under Xvfb: F1 opens
# "Vorl Help"; the note drawn on the field is in the window and not in the
# screenshot taken at the same moment; "Open..." (Ctrl+O) and "Save as..."
# (Ctrl+Shift+S) go through FLTK's file chooser: a name typed into Open's
# opens that scene; Cancel changes nothing.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
sim="$bin/vorl-sim"
. "$tests/e2e/lib/vorl_app.sh"
command -v compare >/dev/null || { echo "missing compare"; exit 1; }
start_xvfb "$work" || fail "no X server"

# Presses the Cancel button, at the bottom right, of chooser $1 titled $2.
cancel_chooser() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --window "$1" $((WIDTH - 45)) $((HEIGHT - 24)) click 1
    poll chooser_gone "$2" || fail "the chooser stayed open"
}
chooser_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Types the name $1 into chooser window $2 and presses Return. The
# chooser opens in the current folder, its name field holding that folder
# (and, to save, the scene's file name, selected): a name typed is one in
# the folder.
type_into() {
    xdotool mousemove --window "$2" 20 20
    sleep 0.5
    xdotool type --delay 20 "$1"
    sleep 0.3
    xdotool key Return
}

# Scenes that stand still, and another one to open.
(cd "$run" && "$sim" --speed 0 --save still.vorl && "$sim" --speed 0 --frames 50 --save other.vorl) >/dev/null ||
    fail "vorl-sim"

echo "-- F1 opens the help"
start_vorl still.vorl
xdotool key F1
help=$(other_window '^Vorl Help$') || fail "no help box on F1"
xdotool mousemove --window "$help" 10 10
xdotool key Return
wait_gone_window() { ! xdotool search --onlyvisible --name '^Vorl Help$' >/dev/null 2>&1; }
poll wait_gone_window || fail "the help box stayed open"

echo "-- the field's note is in the window, never in the screenshot"
# The window's picture counts only when the note still showed after it was
# taken (the title tells): on a loaded machine the note may run out first,
# and then another screenshot tries again.
xdotool mousemove --window "$window" 168 300
for try in 1 2 3 4 5; do
    xdotool key F12
    wait_title '^Vorl - saved vorl-[0-9-]+\.png$'
    shot=${title#Vorl - saved }
    import -window "$window" "$work/window.png"
    [ "$(xdotool getwindowname "$window")" != "Vorl - saved $shot" ] || break
    [ "$try" != 5 ] || fail "the note ran out before each of 5 pictures of the window was taken"
    wait_title '^Vorl$'
done
# The note is drawn at the top, centred: below it the two are one picture.
differing=$(compare -metric AE "$work/window.png" "$run/$shot" null: 2>&1 || true)
[ "$differing" != 0 ] || fail "no note on the field"
convert "$work/window.png" -crop 336x360+0+42 +repage "$work/window-below.png"
convert "$run/$shot" -crop 336x360+0+42 +repage "$work/shot-below.png"
below=$(compare -metric AE "$work/window-below.png" "$work/shot-below.png" null: 2>&1 || true)
[ "$below" = 0 ] || fail "$below pixels differ below the note"

echo "-- Open...: Cancel changes nothing; a name typed opens that scene"
xdotool key ctrl+o
chooser=$(other_window 'Open a scene or a replay' 200) || fail "no chooser on Ctrl+O"
cancel_chooser "$chooser" 'Open a scene or a replay'
xdotool mousemove --window "$window" 168 300
xdotool key ctrl+o
chooser=$(other_window 'Open a scene or a replay' 200) || fail "no chooser on Ctrl+O"
type_into other.vorl "$chooser"
wait_title '^Vorl - loaded other\.vorl$'

# Typing into the save chooser races its completion of the preset name
# against the folder's listing: what a chosen name does is tested
# headless (file_commands_test).
echo "-- Save as... opens the chooser; Cancel changes nothing"
xdotool mousemove --window "$window" 168 300
xdotool key ctrl+shift+s
chooser=$(other_window 'Save the scene as' 200) || fail "no chooser on Ctrl+Shift+S"
cancel_chooser "$chooser" 'Save the scene as'
# The note of the load may have run out while the chooser was open; no
# other note came (a save would say so), and the close below saves to the
# opened scene's file. A scene at "Stop" says "Paused" once no note shows.
wait_title '^Vorl( - (loaded other\.vorl|Paused))?$'
close_vorl
[ "$run/other.vorl" -nt "$run/still.vorl" ] || fail "closing did not save to the opened scene's file"
echo "passed"
