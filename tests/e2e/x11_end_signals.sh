#!/usr/bin/env bash
# Ended from outside, the program saves the scene as closing does: SIGINT
# (Ctrl+C), SIGTERM (a logout) and SIGHUP (the terminal closed), while
# running, while stopped, with the menu or a submenu open, with a box open
# and while recording, within two seconds (a logout's SIGKILL follows
# soon); a recording cut so is a whole GIF; a save that fails then keeps
# the old file and ends with a non-zero code; and the X server killed
# under the program, whose recording is whole too.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
start_xvfb "$work" || fail "no X server"

# The program starts at "No wait" (4): another speed in the saved scene
# shows that the scene as it was at the end was saved.

# signal, speed item (0 "Stop", 2 "Normal"), and what is open or running
# when the signal comes.
for case in "TERM 2 recording" "INT 0 no" "HUP 0 no" "INT 0 twice" "TERM 2 about" "HUP 0 about" \
    "TERM 2 menu" "INT 2 submenu" "TERM 2 chooser"; do
    set -- $case
    echo "-- SIG$1 at speed $2 ($3)"
    rm -f "$run/Default.vorl" "$run"/vorl-*.gif
    start_vorl
    choose "$ItemSpeed" "$2"
    open_now "$3"
    kill -"$1" "$vorl_pid"
    # A second signal while the first one's save runs changes nothing.
    [ "$3" != twice ] || kill -TERM "$vorl_pid" 2>/dev/null || true
    wait_gone "$vorl_pid" 20 || fail "SIG$1 ($3): still running two seconds later"
    wait_exit
    [ "$3" != recording ] || gif_whole "$run/$(newest_gif)"
    [ -f "$run/Default.vorl" ] || fail "SIG$1 saved nothing"
    [ "$(stat -c %s "$run/Default.vorl")" = 200588 ] || fail "SIG$1 saved a scene of the wrong size"
    [ "$(speed_of "$run/Default.vorl")" = "${2}0" ] || fail "SIG$1 did not save the scene as it was"
done

echo "-- a save that fails: the old file stays, the code says so"
chmod 0444 "$run/Default.vorl"
cp "$run/Default.vorl" "$work/protected.vorl"
start_vorl
choose "$ItemSpeed" 2
kill -TERM "$vorl_pid"
wait_gone "$vorl_pid" || fail "the program did not end"
code=0
wait "$vorl_pid" || code=$?
vorl_pid=""
[ "$code" != 0 ] || fail "a failed save ended with 0"
cmp -s "$run/Default.vorl" "$work/protected.vorl" || fail "the old file changed"
grep -q "could not be saved" "$work/vorl.log" || fail "no reason on standard error"
chmod 0644 "$run/Default.vorl"

echo "-- the X server killed under the program while it records"
rm -f "$run/Default.vorl" "$run"/vorl-*.gif
start_vorl
choose "$ItemSpeed" 0
xdotool key shift+F12
wait_title '^Vorl - recording vorl-[0-9-]+\.gif$'
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
wait_exit
[ -f "$run/Default.vorl" ] || fail "the lost display saved nothing"
[ "$(speed_of "$run/Default.vorl")" = 00 ] || fail "the lost display did not save the scene as it was"
gif_whole "$run/$(newest_gif)"
echo "passed"
