#!/usr/bin/env bash
# vorl-sim --gif: every picture of the animation equals the field at its
# frame (0, K, 2K, ...) in the colours shown, checked against scene files
# saved at those frames by runs with the same seed; with and without a
# background picture's 256 colours. Each picture's delay at every speed.
set -u
bin="$(cd "$1" && pwd)"
sim="$bin/vorl-sim"
check="$bin/vorl_gif_check"
fixtures="$(cd "$2" && pwd)/fixtures/vorl_sim"
[ -x "$check" ] || { echo "no checker at $check"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# animation FOLDER EVERY FRAMES [SCALE]: records and checks it in FOLDER.
animation() {
    local folder=$1 every=$2 frames=$3 scale=${4:-1} scenes=()
    (
        cd "$folder" || exit 1
        "$sim" --seed 5 --frames "$frames" --gif run.gif --gif-every "$every" --scale "$scale" || exit 1
        for f in $(seq 0 "$every" "$frames"); do
            "$sim" --seed 5 --frames "$f" --save "f$f.vorl" || exit 1
        done
    ) || { fail "$folder: vorl-sim failed"; return; }
    for f in $(seq 0 "$every" "$frames"); do scenes+=("$folder/f$f.vorl"); done
    "$check" "$folder/run.gif" "${scenes[@]}" || fail "$folder: pictures differ"
}

mkdir plain
animation plain 8 40
mkdir picture && cp "$fixtures/bg.pal" picture/
head -c 135072 /dev/urandom | tr '\000-\377' '\000-\037\000-\037\000-\037\000-\037\000-\037\000-\037\000-\037\000-\037' >picture/bg.raw
animation picture 1 15
# Each cell a 3 x 3 square, as the window shows it at 3x.
mkdir scaled
animation scaled 8 24 3

# A file that cannot be written: exit 1, nothing left behind.
"$sim" --frames 1 --gif missing/run.gif 2>err.txt
[ $? = 1 ] || fail "unwritable animation: exit status"
[ ! -e missing ] || fail "unwritable animation left something"

# A run ended by SIGTERM or SIGINT in the middle leaves the animation that
# was there, or none, and no temporary file: the animation is put in place
# only once it is whole. (env gives the run the default SIGINT, which a
# shell's background command would ignore.)
# cpu_ticks PID: the CPU time a process has used, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo -1
}
mkdir cut
(
    cd cut || exit 1
    "$sim" --seed 2 --frames 3 --gif good.gif || { echo "FAIL: first animation"; exit 1; }
    cp good.gif ../good-before.gif
    for signal in TERM INT; do
        for target in good.gif new.gif; do
            env --default-signal=INT "$sim" --frames 100000000 --gif "$target" 2>/dev/null &
            pid=$!
            # Well under way: half a second of CPU time, some hundred frames.
            for _ in $(seq 600); do
                ticks=$(cpu_ticks $pid)
                [ "$ticks" -ge 50 ] || [ "$ticks" = -1 ] && break
                sleep 0.1
            done
            kill -$signal $pid
            wait $pid
            status=$?
            [ "$status" -gt 128 ] || echo "FAIL: SIG$signal $target: exit $status, not ended by the signal"
            cmp -s good.gif ../good-before.gif || echo "FAIL: SIG$signal $target: the animation there changed"
            [ "$(ls -A)" = good.gif ] || echo "FAIL: SIG$signal $target: left $(ls -A | tr '\n' ' ')"
        done
    done
) >cut.txt
grep FAIL cut.txt && fail "a cut run"

# Each picture stands for K frames, K times the speed's frame delay: the
# delays' running total is the played time's, rounded to the nearest
# hundredth of a second, each delay never under 2: at every speed, with
# K > 1.
# Milliseconds between frames by speed: "Stop", "Slow", "Normal", "Fast",
# "No wait", then the five that only scene files hold.
frame_ms=(0 50 36 17 0 10 60 80 100 120)

"$sim" --save bare.vorl || fail "vorl-sim cannot save a scene"

for speed in "${!frame_ms[@]}"; do
    # Speeds 5-9 come from a scene file; the speed is the int16 at 26.
    scene=()
    if [ "$speed" -ge 5 ]; then
        cp bare.vorl "s$speed.vorl"
        printf "\\x$(printf %02x "$speed")\\x00" |
            dd of="s$speed.vorl" bs=1 seek=26 conv=notrunc status=none
        scene=(--scene "s$speed.vorl")
    else
        scene=(--speed "$speed")
    fi
    for every in 3 7; do
        want="" total=0
        for picture in 1 2 3; do
            delay=$(((picture * every * frame_ms[speed] + 5) / 10 - total))
            [ "$delay" -ge 2 ] || delay=2
            total=$((total + delay))
            want="$want$delay "
        done
        "$sim" "${scene[@]}" --seed 3 --frames $((2 * every)) --gif run.gif --gif-every "$every" ||
            { fail "speed $speed, every $every: vorl-sim failed"; continue; }
        delays=$("$check" --delays run.gif | tr '\n' ' ')
        [ "$delays" = "$want" ] ||
            fail "speed $speed, every $every: delays $delays, wanted $want"
    done
done

if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo passed
