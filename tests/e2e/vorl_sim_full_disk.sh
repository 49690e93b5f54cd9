#!/usr/bin/env bash
# vorl-sim on a full disk: a picture and a scene file that cannot be
# written whole leave the files already there as they were. Needs root to
# mount a 1 MB tmpfs; skipped without.
set -u
sim="$(cd "$1" && pwd)/vorl-sim"
work=$(mktemp -d)
disk="$work/disk"
mkdir "$disk"
mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null || { rm -rf "$work"; echo "cannot mount a tmpfs: skipped"; exit 77; }
trap 'umount "$disk" 2>/dev/null || umount -l "$disk"; rm -rf "$work"' EXIT
cd "$disk" || exit 1
fail() {
    echo "FAIL: $*"
    exit 1
}

"$sim" --frames 0 --png pic.png --save scene.vorl 2>"$work/err.txt" || fail "first picture: $(cat "$work/err.txt")"
cp pic.png scene.vorl "$work/"
dd if=/dev/zero of=filler bs=4k 2>/dev/null
for what in "--png pic.png" "--save scene.vorl"; do
    "$sim" --frames 20 $what 2>"$work/err.txt" && fail "$what on a full disk reported success"
    grep -q "No space left on device" "$work/err.txt" || fail "$what: $(cat "$work/err.txt")"
done
cmp -s pic.png "$work/pic.png" || fail "the picture changed"
cmp -s scene.vorl "$work/scene.vorl" || fail "the scene file changed"
rm filler
[ -z "$(ls -A | grep -v -e "^pic.png$" -e "^scene.vorl$")" ] || fail "stray files: $(ls -A)"
echo "passed"
