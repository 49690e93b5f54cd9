#!/usr/bin/env bash
# vorl-sim --gif keeps the window's recording limits: a run of more
# pictures than 9000 ends its animation at 9000, whole, and says so. A
# script of its own, since the long run takes a minute on a busy machine;
# the gate stays shut, as only the count of pictures matters here.
set -u
bin="$(cd "$1" && pwd)"
sim="$bin/vorl-sim"
check="$bin/vorl_gif_check"
[ -x "$check" ] || { echo "no checker at $check"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() {
    echo "FAIL: $*"
    exit 1
}

"$sim" --seed 4 --frames 9010 --no-gate --gif-every 1 --gif long.gif 2>err.txt || fail "long animation: $(cat err.txt)"
[ "$("$check" --delays long.gif | wc -l)" = 9000 ] || fail "long animation: not 9000 pictures"
grep -q "ends at 9000 pictures" err.txt || fail "long animation: the end is not told: $(cat err.txt)"
echo "passed"
