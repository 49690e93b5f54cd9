#!/usr/bin/env bash
# vorl-sim and build links: --scene FILE --link writes a scene's build
# link; --scene LINK opens one to a scene file (and pictures) holding the
# scene's cells with every grain taken out, a new scene's grains, and the
# scene's settings and colours; a link of the opened scene is the same
# link. Junk, cut, changed and replay links are refused and nothing is
# written; --link takes only what it uses.
set -u
sim="$(cd "$1" && pwd)/vorl-sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
page="https://example.org/vorl/"

# built FILE NEW: whether FILE's build (cells without sand kinds, the
# settings and colours) and NEW's grains are what the link's scene holds:
# prints the scene file the link must open to.
expected_scene() {
    python3 - "$1" "$2" <<'PY'
import sys
scene = open(sys.argv[1], 'rb').read()
new = open(sys.argv[2], 'rb').read()
head = 1052 if scene[12:13] == b'B' else 52
cells = bytes(c & 0xF8 if 2 <= c & 7 <= 5 else c for c in scene[head:head + 135072])
newHead = 1052 if new[12:13] == b'B' else 52
sys.stdout.buffer.write(scene[:head] + cells + new[newHead + 135072:])
PY
}

echo "-- a played scene with walls from a script, its colours and settings"
printf 'LINE 1 90 158 240 1\nBOX 120 330 216 380 1\nWALLCOLOR 120 140 170\nSANDCOLOR2B 9 8 7\n' >init.txt
"$sim" --frames 400 --seed 3 --sand1 3 --speed 1 --save played.vorl || fail "the played scene"
rm init.txt
"$sim" --frames 0 --save new.vorl || fail "a new scene"
"$sim" --scene played.vorl --link >fragment.txt || fail "--scene FILE --link"
"$sim" --scene played.vorl --link --page-url "$page" >linked.txt || fail "--link --page-url"
[ "$(wc -l <fragment.txt)" = 1 ] || fail "--link wrote more than one line"
fragment=$(cat fragment.txt)
[[ $fragment == "#b="* ]] || fail "the fragment: ${fragment:0:60}"
[ "$(cat linked.txt)" = "$page$fragment" ] || fail "the page's address is not before the fragment"
echo "build link of ${#fragment} characters"

echo "-- the link opens to the scene's build, in a scene file and pictures"
expected_scene played.vorl new.vorl >expected.vorl
for text in "$fragment" "$(cat linked.txt)" "  $fragment
"; do
    rm -f opened.vorl
    "$sim" --scene "$text" --frames 0 --save opened.vorl || fail "--scene LINK"
    cmp -s opened.vorl expected.vorl || fail "the link opened to another scene"
done
"$sim" --scene "$fragment" --link >again.txt || fail "--scene LINK --link"
cmp -s again.txt fragment.txt || fail "the opened scene's link is another link"
"$sim" --scene "$fragment" --frames 3 --png p.png --gif g.gif --save played3.vorl || fail "pictures of a link"
[ -s p.png ] && [ -s g.gif ] || fail "no pictures"
# A file whose name holds the mark still loads as the file.
cp played.vorl "#b=not-a-link"
"$sim" --scene "#b=not-a-link" --frames 0 --save named.vorl || fail "a file named like a link"
cmp -s named.vorl played.vorl || fail "a file named like a link loaded as something else"

echo "-- refusals: nothing is written"
other=A
[ "${fragment:60:1}" = A ] && other=B
damaged="${fragment:0:60}$other${fragment:61}"
for case in "junk|#b=hello-not-a-build|no build link" "stray character|#b=junk!|no build link: character 5" \
            "another fragment first|https://example.org/#top#b=AAAA|does not begin with \"#b=\"" "cut|${fragment:0:$((${#fragment} * 2 / 3))}|" \
            "damaged|$damaged|"; do
    IFS='|' read -r what text reason <<<"$case"
    code=0
    "$sim" --scene "$text" --save bad.vorl 2>err.txt || code=$?
    [ "$code" = 1 ] || fail "$what: exit $code"
    grep -q "^vorl-sim: the link: cannot load: .*$reason" err.txt || fail "$what: $(cat err.txt)"
    [ ! -e bad.vorl ] || fail "$what: a scene was written"
done

echo "-- --link takes only --scene or --replay, and --page-url"
for args in "--link" "--scene played.vorl --link --frames 3" "--scene played.vorl --link --save s.vorl" \
            "--scene played.vorl --link --sand1 2" "--scene played.vorl --page-url $page"; do
    code=0
    # shellcheck disable=SC2086
    "$sim" $args >/dev/null 2>err.txt || code=$?
    [ "$code" = 2 ] || fail "$args: exit $code"
done

[ "$failures" = 0 ] || exit 1
echo "passed"
