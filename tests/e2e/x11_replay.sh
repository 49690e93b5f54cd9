#!/usr/bin/env bash
# Replays of a real session (Xvfb, no window manager): strokes, erasing,
# undo, steps, a sand kind from the menu and the gate running, then F9.
# vorl-sim --replay gives the scene the window saves on closing, paused;
# the window opening the replay plays it to the same scene, with the
# viewer's pointer moving over it all along and a processor hog beside
# it, and leaves the player's own scene file as it was; a cut or damaged
# replay is refused by vorl-sim, which then writes nothing. A session from
# a fresh scene, with a "Clear", carries their recipes and replays in a
# folder whose init.txt differs.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
sim="$bin/vorl-sim"
. "$tests/e2e/lib/vorl_app.sh"
start_xvfb "$work" || fail "no X server"

replays() { ls "$run" | grep -E '^vorl-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.vorlreplay$' || true; }

# A fresh scene at "Normal", so that the gate opens while the session runs.
(cd "$run" && "$sim" --frames 0 --speed 2 --save Default.vorl) >/dev/null || fail "vorl-sim"

echo "-- a session, then F9 while paused"
start_vorl --zoom 1
drag 1 40 200 150
drag 3 60 120 70           # the eraser through the reservoir's grains
drag 1 50 250 250
xdotool key ctrl+z         # takes back the last stroke
sleep 0.3
xdotool key period         # stops
for _ in 1 2 3; do xdotool key period; sleep 0.1; done
drag 1 100 200 300         # a stroke while stopped
choose "$ItemSand1" 2      # "Dusty sand" for the first group
xdotool key space          # runs again
sleep 2                    # the gate opens after about 60 frames
drag 3 20 300 380
sleep 0.5
xdotool key space          # paused: nothing moves between F9 and closing
sleep 0.3
xdotool key F9
wait_title "^Vorl - saved vorl-.*\\.vorlreplay$"
replay=$(replays)
[ "$(echo "$replay" | wc -l)" = 1 ] || fail "replay files: $replay"
close_vorl
mv "$run/Default.vorl" "$run/closed.vorl"
size=$(stat -c %s "$run/$replay")
echo "replay of $size bytes"
[ "$size" -lt 100000 ] || fail "a replay of $size bytes"

echo "-- vorl-sim --replay gives the scene saved on closing"
(cd "$run" && "$sim" --replay "$replay" --save replayed.vorl --png replayed.png --gif replayed.gif) ||
    fail "vorl-sim --replay failed"
cmp -s "$run/replayed.vorl" "$run/closed.vorl" || fail "the replayed scene is not the one saved on closing"
[ -s "$run/replayed.png" ] && [ -s "$run/replayed.gif" ] || fail "no picture or animation"

echo "-- a cut and a damaged replay are refused, and nothing is written"
head -c $((size / 2)) "$run/$replay" >"$run/cut.vorlreplay"
cp "$run/$replay" "$run/damaged.vorlreplay"
printf 'X' | dd of="$run/damaged.vorlreplay" bs=1 seek=$((size - 40)) conv=notrunc 2>/dev/null
for bad in cut damaged; do
    code=0
    (cd "$run" && "$sim" --replay $bad.vorlreplay --save $bad.vorl) 2>"$work/err" || code=$?
    [ "$code" = 1 ] || fail "$bad replay: exit $code"
    grep -q "^vorl-sim: $bad.vorlreplay: cannot play: " "$work/err" || fail "$bad replay: $(cat "$work/err")"
    [ ! -e "$run/$bad.vorl" ] || fail "$bad replay: a scene was written"
done

echo "-- the window plays the replay to the same scene, under the pointer and under load"
hog_pid=""
mover_pid=""
trap '[ -z "$mover_pid" ] || kill "$mover_pid" 2>/dev/null; [ -z "$hog_pid" ] || kill "$hog_pid" 2>/dev/null; cleanup' EXIT
if command -v stress-ng >/dev/null; then
    stress-ng --cpu 2 --timeout 600 >/dev/null 2>&1 &
    hog_pid=$!
else
    echo "(no stress-ng: played without the load)"
fi
# The player's own scene, which the replay must leave as it is.
(cd "$run" && "$sim" --frames 30 --speed 2 --save Default.vorl) >/dev/null || fail "vorl-sim"
cp "$run/Default.vorl" "$run/mine.vorl"
start_vorl_titled '^Vorl - (checking a replay|replay [0-9:]+ of [0-9:]+, 1x)$' --zoom 1 "$replay"
# The viewer's hand over the window, with no button held, all along.
(while :; do
    xdotool mousemove --window "$window" $((RANDOM % 336)) $((RANDOM % 402)) 2>/dev/null || true
    sleep 0.02
done) &
mover_pid=$!
wait_title "^Vorl - replay ended$" 1200
kill "$mover_pid"
mover_pid=""
close_vorl
[ -z "$hog_pid" ] || { kill "$hog_pid"; hog_pid=""; }
cmp -s "$run/${replay%.vorlreplay}.vorl" "$run/closed.vorl" ||
    fail "the window's replay did not end at the saved scene"
cmp -s "$run/Default.vorl" "$run/mine.vorl" || fail "the player's scene file changed"

echo "-- a fresh start is kept as its recipe and replays where other files lie"
rm -f "$run"/*.vorlreplay
printf 'FILLBOX 60 120 200 220 1\nBGCOLOR 10 20 30\nLINE 10 300 320 380 2\n' >"$run/init.txt"
start_vorl_titled '^Vorl' --zoom 1 fresh.vorl
drag 1 40 200 150
printf 'FILLELLIPSE 80 150 250 300 1\n' >"$run/init.txt"
choose "$ItemClear"        # a fresh scene from another script, kept as its recipe too
drag 1 40 200 320
xdotool key space          # paused: nothing moves between F9 and closing
sleep 0.3
xdotool key F9
wait_title "^Vorl - saved vorl-.*\\.vorlreplay$"
replay=$(replays)
close_vorl
flags=$(od -An -tu2 -j12 -N2 "$run/$replay" | tr -d ' ')
# The recipe's bit and the timed inputs' bit.
[ "$flags" = 3 ] || fail "a fresh start's replay with flags $flags"
size=$(stat -c %s "$run/$replay")
echo "replay of $size bytes"
printf 'FILLBOX 10 100 300 300 1\n' >"$run/init.txt"
(cd "$run" && "$sim" --replay "$replay" --save fresh-replayed.vorl) || fail "vorl-sim --replay failed"
cmp -s "$run/fresh-replayed.vorl" "$run/fresh.vorl" || fail "the fresh start's replay did not end at the saved scene"
echo passed
