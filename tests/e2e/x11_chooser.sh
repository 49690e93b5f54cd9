#!/usr/bin/env bash
# Typing into the file chooser of the real program under Xvfb, without and
# then with a window manager (openbox): the name field gives exactly what
# was typed, slowly (the chooser's own handling rewrote the field between
# keys) or fast, a bare name or a whole path; "Save as..." adds ".vorl" to
# a name without an extension; "Open..." lists a scene whatever its name.
# The test command runs the window tests beside a busy process on every
# core, the load under which the field was garbled.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
sim="$bin/vorl-sim"
. "$tests/e2e/lib/vorl_app.sh"
command -v openbox >/dev/null || { echo "missing openbox"; exit 1; }
start_xvfb "$work" || fail "no X server"

(cd "$run" && "$sim" --speed 0 --save still.vorl) >/dev/null || fail "vorl-sim"
mkdir "$run/sub folder" "$run/only"
cp "$run/still.vorl" "$run/only/plain"

# Opens "Save as..." and types $1 with $2 ms between keys, then Return.
save_as_typed() {
    xdotool mousemove --window "$window" 168 300
    xdotool key ctrl+shift+s
    chooser=$(other_window 'Save the scene as' 200) || fail "no chooser on Ctrl+Shift+S"
    xdotool mousemove --window "$chooser" 20 20
    sleep 0.5
    xdotool type --delay "$2" "$1"
    xdotool key Return
}

# Checks that a scene file $1 (a path in the run folder) was saved, named
# $2 in the title.
expect_saved() {
    wait_title "^Vorl - saved $2\$"
    [ "$(head -c 5 "$run/$1")" = VORL3 ] || fail "$1 is no scene file"
}

typing_round() {
    echo "-- $1: a name typed slowly gets the scene's extension"
    start_vorl still.vorl
    save_as_typed "bowls$2" 120
    expect_saved "bowls$2.vorl" "bowls$2\\.vorl"
    echo "-- $1: a whole path typed fast, with its extension"
    save_as_typed "$run/sub folder/deep$2.vorl" 30
    expect_saved "sub folder/deep$2.vorl" "deep$2\\.vorl"
    [ ! -e "$run/sub folder/deep$2.vorl.vorl" ] || fail "the extension was added twice"
    close_vorl
    [ "$(ls "$run" | grep -c bowls)" = "$3" ] || fail "other files than the name typed: $(ls "$run")"
}

typing_round "no window manager" "" 1

echo "-- Open... lists a scene without an extension at first"
start_vorl still.vorl
xdotool key ctrl+o
chooser=$(other_window 'Open a scene or a replay' 200) || fail "no chooser on Ctrl+O"
xdotool mousemove --window "$chooser" 20 20
sleep 0.5
# Into the folder that holds only "plain": the list shows "../" and then
# "plain", when the filter shown first lets it through; a double click on
# it opens it.
xdotool type --delay 30 "only/"
xdotool key Return
sleep 0.5
xdotool mousemove --window "$chooser" 40 73 click --repeat 2 --delay 80 1
wait_title '^Vorl - loaded plain$' 100
close_vorl

echo "-- the same with a window manager"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
poll sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || fail "openbox did not start"
typing_round "openbox" "-managed" 2
echo "passed"
