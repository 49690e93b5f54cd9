#!/usr/bin/env bash
# vorl-sim on a small disk: pictures and animations keep the room a scene
# save needs (two scene files), so that they never take the scene's last
# room; a scene save keeps none. And a picture or scene file that cannot be
# written whole leaves the file already there as it was. Needs root to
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
free_bytes() { echo $(( $(stat -f -c '%a * %S' .) )); }
# fill_to BYTES: a filler file leaves about that many bytes free.
fill_to() {
    rm -f filler
    local blocks=$(( ($(free_bytes) - $1) / 4096 ))
    [ "$blocks" -gt 0 ] && dd if=/dev/zero of=filler bs=4096 count="$blocks" status=none
}
scene_room=$((2 * 203324))  # two scene files of the largest size

"$sim" --frames 0 --png pic.png --save scene.vorl 2>"$work/err.txt" || fail "first picture: $(cat "$work/err.txt")"
cp pic.png scene.vorl "$work/"

# Room for a scene save, but less than the reserve: the scene is saved,
# the pictures are refused and leave what was there.
fill_to $((scene_room - 100000))
for what in "--png pic.png" "--gif pic.gif" "--gif-every 5 --gif pic.gif"; do
    "$sim" --frames 20 $what 2>"$work/err.txt" && fail "$what within the reserve reported success"
    grep -q "the disk is nearly full" "$work/err.txt" || fail "$what: $(cat "$work/err.txt")"
done
cmp -s pic.png "$work/pic.png" || fail "the picture changed"
"$sim" --seed 1 --frames 20 --save scene.vorl 2>"$work/err.txt" || fail "the scene within the reserve: $(cat "$work/err.txt")"
cmp -s scene.vorl "$work/scene.vorl" && fail "the scene was not saved"
cp scene.vorl "$work/"

# With the reserve free, a picture is written.
rm filler
"$sim" --seed 1 --frames 20 --png pic.png 2>"$work/err.txt" || fail "picture with room: $(cat "$work/err.txt")"
cmp -s pic.png "$work/pic.png" && fail "the picture was not written"
cp pic.png "$work/"

# A full disk: nothing is written, nothing changes.
dd if=/dev/zero of=filler bs=4k 2>/dev/null
for what in "--png pic.png" "--save scene.vorl"; do
    "$sim" --frames 20 $what 2>"$work/err.txt" && fail "$what on a full disk reported success"
    grep -q -e "No space left on device" -e "the disk is nearly full" "$work/err.txt" || fail "$what: $(cat "$work/err.txt")"
done
grep -q "No space left on device" "$work/err.txt" || fail "scene on a full disk: $(cat "$work/err.txt")"
cmp -s pic.png "$work/pic.png" || fail "the picture changed"
cmp -s scene.vorl "$work/scene.vorl" || fail "the scene file changed"
rm filler
[ -z "$(ls -A | grep -v -e "^pic.png$" -e "^scene.vorl$")" ] || fail "stray files: $(ls -A)"
echo "passed"
