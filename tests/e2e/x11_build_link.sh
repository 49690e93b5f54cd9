#!/usr/bin/env bash
# Build links (Xvfb, no window manager): "Copy build link" puts the
# scene's build link on the clipboard; pasted into a fresh window in
# another folder it opens into build-link.vorl there, the scene vorl-sim
# opens from the same link, while the player's Default.vorl keeps the
# player's scene (saved first, as before a drop); one Undo makes the
# player's scene and file current again, and a junk link is refused with
# a note.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
sim="$bin/vorl-sim"
. "$tests/e2e/lib/vorl_app.sh"
command -v xclip >/dev/null || fail "missing xclip"
start_xvfb "$work" || fail "no X server"
ItemCopyBuildLink=20

echo "-- walls drawn, the build link copied"
unset VORL_PAGE_URL
(cd "$run" && "$sim" --frames 0 --speed 2 --save Default.vorl) >/dev/null || fail "vorl-sim"
start_vorl --zoom 1
drag 1 40 200 150
drag 1 60 120 300
drag 3 80 100 150
choose $ItemCopyBuildLink
wait_title "^Vorl - build link copied \\([0-9]+ characters\\)$"
xclip -o -selection clipboard >"$work/link.txt" || fail "nothing on the clipboard"
close_vorl
link=$(cat "$work/link.txt")
[[ $link == "#b="* ]] || fail "the link: ${link:0:60}"
echo "link of ${#link} characters"
(cd "$work" && "$sim" --scene "$link" --frames 0 --save sim.vorl) || fail "vorl-sim --scene LINK"
[ "$(kind "$work/sim.vorl" 150 150)" = 1 ] || fail "the link holds no wall where one was drawn"

echo "-- pasted into a fresh window in another folder"
run="$work/other"
mkdir "$run"
(cd "$run" && "$sim" --frames 0 --save Default.vorl) || fail "the player's scene"
start_vorl --zoom 1
printf '%s' "#b=hello-not-a-build" | xclip -selection clipboard 2>/dev/null
xdotool key ctrl+v
wait_title "^Vorl - build link not opened: no build link"
[ ! -e "$run/build-link.vorl" ] || fail "a refused link made a file"
printf '%s\n' "$link" | xclip -selection clipboard 2>/dev/null
xdotool key ctrl+v
wait_title "^Vorl - build link opened as build-link.vorl$"
cmp -s "$run/build-link.vorl" "$work/sim.vorl" || fail "the window opened another scene than vorl-sim"
# The link's wall at (150, 150) is in its file, not in the player's.
[ "$(kind "$run/build-link.vorl" 150 150)" = 1 ] || fail "no wall where the link drew one"
[ "$(kind "$run/Default.vorl" 150 150)" != 1 ] || fail "the link's scene went into the player's Default.vorl"
cmp -s "$run/Default.vorl" "$run/build-link.vorl" && fail "the player's Default.vorl holds the link's scene"

echo "-- one Undo brings the player's scene and file back"
# Keys are handled in their order: the Undo before the close.
xdotool key ctrl+z
close_vorl
[ "$(kind "$run/Default.vorl" 150 150)" != 1 ] || fail "closing after Undo saved the link's scene to Default.vorl"
cmp -s "$run/build-link.vorl" "$work/sim.vorl" || fail "build-link.vorl was written over"
echo "passed"
