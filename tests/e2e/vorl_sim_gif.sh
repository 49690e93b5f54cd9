#!/usr/bin/env bash
# vorl-sim --gif: every picture of the animation equals the field at its
# frame (0, K, 2K, ...) in the colours shown, checked against scene files
# saved at those frames by runs with the same seed; with and without a
# background picture's 256 colours.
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

# animation FOLDER EVERY FRAMES: records and checks it in FOLDER.
animation() {
    local folder=$1 every=$2 frames=$3 scenes=()
    (
        cd "$folder" || exit 1
        "$sim" --seed 5 --frames "$frames" --gif run.gif --gif-every "$every" || exit 1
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

# A file that cannot be written: exit 1, nothing left behind.
"$sim" --frames 1 --gif missing/run.gif 2>err.txt
[ $? = 1 ] || fail "unwritable animation: exit status"
[ ! -e missing ] || fail "unwritable animation left something"

if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "vorl-sim animations: all passed"
