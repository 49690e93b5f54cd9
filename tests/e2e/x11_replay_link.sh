#!/usr/bin/env bash
# Replay links (Xvfb, no window manager): a session, then "Copy replay
# link" (Ctrl+Shift+C) puts its link on both X11 selections, and vorl-sim
# plays that link to the scene the window saves on closing. vorl-sim's
# --link of the saved replay file plays to the file's own scene; junk, a
# cut link and a bomb are refused as a bad replay file is; the window
# plays a pasted link and refuses a junk one with a note.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
sim="$bin/vorl-sim"
. "$tests/e2e/lib/vorl_app.sh"
for tool in xclip gzip basenc; do command -v $tool >/dev/null || fail "missing $tool"; done
start_xvfb "$work" || fail "no X server"

replays() { ls "$run" | grep -E '^vorl-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.vorlreplay$' || true; }
page="https://example.org/vorl/"

(cd "$run" && "$sim" --frames 0 --speed 2 --save Default.vorl) >/dev/null || fail "vorl-sim"

echo "-- a session, its link copied while paused"
export VORL_PAGE_URL=$page
start_vorl --zoom 1
drag 1 40 200 150
drag 3 60 120 70
sleep 1
xdotool key space          # paused: nothing moves from here to closing
sleep 0.3
xdotool key F9
wait_title "^Vorl - saved vorl-.*\\.vorlreplay$"
xdotool key ctrl+shift+c
wait_title "^Vorl - replay link copied \\([0-9]+ characters\\)$"
xclip -o -selection clipboard >"$work/copied.txt" || fail "nothing on the clipboard"
xclip -o -selection primary >"$work/primary.txt" || fail "nothing in the primary selection"
close_vorl
unset VORL_PAGE_URL
mv "$run/Default.vorl" "$run/closed.vorl"
link=$(cat "$work/copied.txt")
cmp -s "$work/copied.txt" "$work/primary.txt" || fail "the two selections differ"
[[ $link == "$page#r="* ]] || fail "the link does not begin with its page: ${link:0:60}"
echo "link of ${#link} characters"

echo "-- vorl-sim plays the copied link to the window's scene"
(cd "$run" && "$sim" --replay "$link" --save fromlink.vorl) || fail "vorl-sim --replay LINK failed"
cmp -s "$run/fromlink.vorl" "$run/closed.vorl" || fail "the link did not play to the window's scene"

echo "-- --link of the replay file plays as the file does"
replay=$(replays)
[ "$(echo "$replay" | wc -l)" = 1 ] || fail "replay files: $replay"
cd "$run"
"$sim" --replay "$replay" --link >fragment.txt || fail "--link failed"
"$sim" --replay "$replay" --link --page-url "$page" >linked.txt || fail "--link --page-url failed"
[ "$(wc -l <fragment.txt)" = 1 ] || fail "--link wrote more than one line"
fragment=$(cat fragment.txt)
[[ $fragment == "#r="* ]] || fail "the fragment alone: ${fragment:0:60}"
[ "$(cat linked.txt)" = "$page$fragment" ] || fail "the page's address is not before the fragment"
"$sim" --replay "$replay" --save fromfile.vorl || fail "--replay FILE failed"
for text in "$fragment" "$(cat linked.txt)" "  $fragment
"; do
    rm -f fromlink.vorl
    "$sim" --replay "$text" --save fromlink.vorl || fail "--replay of the link failed"
    cmp -s fromlink.vorl fromfile.vorl || fail "the link played to another scene than its file"
done
# A link from a file that holds its text, and a link or the replay file
# itself on standard input: no argument has to hold a long link.
for source in "linked.txt|linked.txt" "-|linked.txt" "-|$replay"; do
    IFS='|' read -r name input <<<"$source"
    rm -f fromlink.vorl
    "$sim" --replay "$name" --save fromlink.vorl <"$input" || fail "--replay $name <$input failed"
    cmp -s fromlink.vorl fromfile.vorl || fail "--replay $name <$input played to another scene"
done
# Past the longest link of any replay, and a text that holds no link.
{ printf '#r='; head -c $((9 << 20)) /dev/zero | tr '\0' A; } >long.txt
printf 'hello\n' >junk.txt
for case in "long.txt|file|longer than the link of any replay" "long.txt|input|longer than the link of any replay" \
            "junk.txt|file|not a replay file" "junk.txt|input|no replay link"; do
    IFS='|' read -r name how reason <<<"$case"
    code=0
    if [ "$how" = file ]; then
        "$sim" --replay "$name" --save bad.vorl 2>err.txt || code=$?
    else
        "$sim" --replay - --save bad.vorl <"$name" 2>err.txt || code=$?
    fi
    [ "$code" = 1 ] || fail "$name as $how: exit $code"
    grep -q "cannot play: .*$reason" err.txt || fail "$name as $how: $(cat err.txt)"
    [ ! -e bad.vorl ] || fail "$name as $how: a scene was written"
done
rm -f long.txt
# A file whose name holds the mark still plays as the file.
cp "$replay" "#r=not-a-link"
"$sim" --replay "#r=not-a-link" --save named.vorl || fail "a file named like a link was not played"
cmp -s named.vorl fromfile.vorl || fail "a file named like a link played to another scene"

echo "-- junk, a cut link and a bomb are refused, and nothing is written"
bomb="#r=$(head -c $((7 << 20)) /dev/zero | gzip -9n | tail -c +11 | head -c -8 | basenc --base64url | tr -d '=\n')"
[ ${#bomb} -lt 16000 ] || fail "a bomb of ${#bomb} characters"
damaged="${fragment:0:40}${fragment:41:1}${fragment:40:1}${fragment:42}"
for case in "junk|#r=hello, world|not base64url" "cut|${fragment:0:$((${#fragment} * 2 / 3))}|" \
            "bomb|$bomb|more than" "another fragment|https://example.org/#top#r=AAAA|does not begin" \
            "damaged|$damaged|"; do
    IFS='|' read -r what text reason <<<"$case"
    code=0
    "$sim" --replay "$text" --save bad.vorl 2>err.txt || code=$?
    [ "$code" = 1 ] || fail "$what: exit $code"
    grep -q "^vorl-sim: .*cannot play: .*$reason" err.txt || fail "$what: $(cat err.txt)"
    [ ! -e bad.vorl ] || fail "$what: a scene was written"
done
cd - >/dev/null

echo "-- the window plays a pasted link, and refuses junk"
start_vorl --zoom 1
# xclip stays to serve the text until the X server goes.
printf '%s' "#r=junk!" | xclip -selection clipboard 2>/dev/null
xdotool key ctrl+v
wait_title "^Vorl - replay not played: .*not base64url"
printf '%s\n' "$link" | xclip -selection clipboard 2>/dev/null
xdotool key ctrl+v
wait_title "^Vorl - (playing a replay|replay ended|replay [0-9])" 100
close_vorl
echo passed
