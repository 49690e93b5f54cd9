#!/usr/bin/env bash
# On a small disk: screenshots and replays are not written, and a
# recording stops by itself, while the scene can still be saved, and say
# why; and when the disk is full after all, the box
# that asks on close keeps the scene unless the player says otherwise.
# Needs root to mount a 3 MB tmpfs; skipped without.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
disk="$work/disk"
mkdir "$disk"
mount -t tmpfs -o size=3m tmpfs "$disk" 2>/dev/null || { echo "cannot mount a tmpfs: skipped"; exit 77; }
# The program ends before the disk goes, and the disk before its folder.
cleanup_disk() {
    if [ -n "$vorl_pid" ]; then
        kill "$vorl_pid" 2>/dev/null || true
        wait "$vorl_pid" 2>/dev/null || true
        vorl_pid=""
    fi
    umount "$disk" 2>/dev/null || umount -l "$disk"
    cleanup
}
trap cleanup_disk EXIT
run="$disk"
start_xvfb "$work" || fail "no X server"

free_bytes() { echo $(( $(stat -f -c '%a * %S' "$disk") )); }

echo "-- a screenshot and a replay never take the scene's room"
start_vorl
# Less free than two scene files, but room for one save of the scene.
dd if=/dev/zero of="$run/filler" bs=4096 count=$(( ($(free_bytes) - 300000) / 4096 )) status=none
xdotool key F12
wait_title '^Vorl - cannot take a screenshot: the disk is nearly full$'
xdotool key F9
wait_title '^Vorl - cannot save the replay: the disk is nearly full$'
[ -z "$(ls "$run" | grep '^vorl-')" ] || fail "a capture file was left: $(ls "$run")"
xdotool key alt+F4
wait_exit
[ "$(stat -c %s "$run/Default.vorl")" = 200588 ] || fail "the scene was not saved after the captures"
rm "$run/filler"

echo "-- a recording stops while there is room for the scene"
start_vorl
xdotool key shift+F12
wait_title '^Vorl - recording '
wait_title '^Vorl - disk nearly full, saved vorl-[0-9-]+\.gif \([0-9]+ pictures\)$' 200
free=$(free_bytes)
[ "$free" -ge $((2 * 203324)) ] || fail "only $free bytes left after the recording"
xdotool key alt+F4
wait_exit
[ "$(stat -c %s "$run/Default.vorl")" = 200588 ] || fail "the scene was not saved after the recording"

echo "-- a full disk: Return on the close box keeps the program and the scene"
start_vorl
cp "$run/Default.vorl" "$work/before.vorl"
dd if=/dev/zero of="$run/filler" bs=64k 2>/dev/null || true
close_and_answer Return
wait_windows 2
kill -0 "$vorl_pid" 2>/dev/null || fail "Return closed the program without the scene"
cmp -s "$run/Default.vorl" "$work/before.vorl" || fail "the old scene file changed"
rm "$run/filler"
xdotool mousemove --window "$window" 168 300
xdotool key alt+F4
wait_exit
[ "$(stat -c %s "$run/Default.vorl")" = 200588 ] || fail "the scene was not saved once there was room"
echo "passed"
