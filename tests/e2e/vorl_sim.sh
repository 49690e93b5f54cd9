#!/usr/bin/env bash
# vorl-sim end to end: new scenes from a script and a background picture,
# scene files saved, loaded and saved again unchanged, damaged scene files
# refused with nothing written, usage errors.
set -u
sim="$(cd "$1" && pwd)/vorl-sim"
fixtures="$(cd "$2" && pwd)/fixtures/vorl_sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_exit CODE DESCRIPTION COMMAND...: runs the command, checks its
# status, keeps its standard error in err.txt.
expect_exit() {
    local code=$1 what=$2
    shift 2
    "$@" >out.txt 2>err.txt
    local got=$?
    [ "$got" = "$code" ] || fail "$what: exit $got, wanted $code ($(head -c 300 err.txt))"
}

# The decimal value of the byte at an offset of a file.
byte_at() {
    od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '
}

# cell FILE X Y: the cell byte of a file without a background picture.
cell() {
    byte_at "$1" $((52 + $3 * 336 + $2))
}

# patch FILE OFFSET BYTES: writes printf-escaped bytes over the file.
patch() {
    printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

size_of() {
    wc -c <"$1" | tr -d ' '
}

# A new scene with no files: reservoir and border only, start settings.
expect_exit 0 "bare new scene" "$sim" --save bare.vorl
[ "$(size_of bare.vorl)" = 200588 ] || fail "bare scene size $(size_of bare.vorl)"
[ "$(head -c 5 bare.vorl)" = VORL3 ] || fail "magic"
[ "$(byte_at bare.vorl 12)" = 32 ] || fail "background marker without a picture"
[ "$(byte_at bare.vorl 15)" = 33 ] || fail "sizes byte is not 0x21"
[ "$(cell bare.vorl 100 59)" = 1 ] || fail "reservoir floor"
[ "$(cell bare.vorl 100 200)" = 0 ] || fail "empty middle"

# The script: every shape kind and every colour command.
mkdir script && cp "$fixtures/init.txt" script/
(cd script && expect_exit 0 "script scene" "$sim" --save s.vorl --png s.png)
[ "$(cell script/s.vorl 70 100)" = 1 ] || fail "LINE"
[ "$(cell script/s.vorl 70 101)" = 1 ] || fail "LINE with PENWIDTH 3"
[ "$(cell script/s.vorl 20 150)" = 1 ] || fail "BOX outline"
[ "$(cell script/s.vorl 70 150)" = 0 ] || fail "BOX inside"
[ "$(cell script/s.vorl 170 160)" = 1 ] || fail "FILLBOX"
[ "$(cell script/s.vorl 155 135)" = 0 ] || fail "FILLBOX in colour 0"
[ "$(cell script/s.vorl 70 200)" = 1 ] || fail "ELLIPSE outline"
[ "$(cell script/s.vorl 70 230)" = 0 ] || fail "ELLIPSE inside"
[ "$(cell script/s.vorl 190 240)" = 1 ] || fail "FILLELLIPSE"
[ "$(cell script/s.vorl 70 300)" = 1 ] || fail "LINE with a trailing space"
[ "$(cell script/s.vorl 305 305)" = 0 ] || fail "colour 7 outside the six-colour palette"
# Colours: background (10, 20, 30), wall (0, 255, 44) after "256 -1 300".
[ "$(od -An -tu1 -j 28 -N8 script/s.vorl | tr -s ' ')" = " 10 20 30 0 0 255 44 0" ] || fail "colours"
[ "$(head -c 8 script/s.png | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] || fail "PNG signature"

# A background picture: shade 7 under every cell, colours from bg.pal.
mkdir picture && cp "$fixtures/bg.pal" picture/
head -c 135072 /dev/zero | tr '\0' '\007' >picture/bg.raw
(cd picture && expect_exit 0 "picture scene" "$sim" --save p.vorl --png p.png)
[ "$(size_of picture/p.vorl)" = 201588 ] || fail "picture scene size"
[ "$(byte_at picture/p.vorl 12)" = 66 ] || fail "background marker"
[ "$(byte_at picture/p.vorl $((1052 + 200 * 336 + 100)))" = 56 ] || fail "shade 7 on an empty cell"
[ "$(byte_at picture/p.vorl 1052)" = 57 ] || fail "shade 7 on the border wall"
# Entry 56 is shade 7 itself: (56, 16, 32).
[ "$(od -An -tu1 -j $((28 + 56 * 4)) -N4 picture/p.vorl | tr -s ' ')" = " 56 16 32 0" ] || fail "shade colour"

# Saved scenes load and save again unchanged, with and without a picture.
for scene in bare.vorl script/s.vorl picture/p.vorl; do
    expect_exit 0 "load $scene" "$sim" --scene "$scene" --save again.vorl
    cmp -s "$scene" again.vorl || fail "$scene saved again differs"
done

# The same seed gives the same frames; the gate opens in frame 11.
expect_exit 0 "frames" "$sim" --seed 7 --frames 300 --save f1.vorl
expect_exit 0 "frames again" "$sim" --seed 7 --frames 300 --save f2.vorl
cmp -s f1.vorl f2.vorl || fail "same seed, different scenes"
cmp -s f1.vorl bare.vorl && fail "frames changed nothing"
expect_exit 0 "frames without the gate" "$sim" --no-gate --frames 300 --save g.vorl
[ "$(cell g.vorl 83 59)" = 1 ] || fail "--no-gate opened the floor"
expect_exit 0 "settings" "$sim" --sand1 4 --sand2 2 --speed 0 --save k.vorl
[ "$(od -An -tu1 -j 22 -N6 k.vorl | tr -s ' ')" = " 4 0 2 0 0 0" ] || fail "settings not stored"
expect_exit 0 "bench" "$sim" --frames 20 --bench
grep -q "frames per second" out.txt || fail "--bench prints no frame rate"
grep -q "ns per grain per step" out.txt || fail "--bench prints no cost per grain"

# Damaged scene files: refused with exit 1 and one line, nothing written.
mkdir damaged
make_damaged() {
    cp bare.vorl "damaged/$1"
    patch "damaged/$1" "$2" "$3"
}
make_damaged magic 0 'vorl3'
make_damaged width 16 '\x4f\x01'
make_damaged height 18 '\x93\x01'
make_damaged count-high 20 '\xa1\x41'
make_damaged count-negative 20 '\xff\xff'
make_damaged sand1 22 '\x05\x00'
make_damaged sand2 24 '\xff\xff'
make_damaged speed 26 '\x0a\x00'
make_damaged pen 15 '\x23'
make_damaged eraser 15 '\x31'
make_damaged marker 12 'B'
make_damaged border 52 '\x00'
make_damaged bottom-border $((52 + 401 * 336 + 7)) '\x02'
make_damaged grain-row0 135124 '\x05\x00\x00\x00'
make_damaged grain-column335 135124 '\x3f\x05\x00\x00'
make_damaged grain-negative $((200588 - 4)) '\xff\xff\xff\xff'
head -c 100000 bare.vorl >damaged/truncated
head -c 200587 bare.vorl >damaged/one-byte-short
head -c 20 bare.vorl >damaged/header-only
: >damaged/empty
echo "not a scene" >damaged/text
for bad in damaged/*; do
    expect_exit 1 "$bad refused" "$sim" --scene "$bad" --frames 5 --save out.vorl --png out.png
    [ "$(wc -l <err.txt)" = 1 ] || fail "$bad: not one line on standard error"
    grep -q "$bad" err.txt || fail "$bad: error line does not name the file"
    [ -e out.vorl ] && fail "$bad: scene written"
    [ -e out.png ] && fail "$bad: picture written"
    rm -f out.vorl out.png
done
# FIFOs (and a device node, where the test may make one) are refused at
# once, never waited on and never replaced; a script or picture file that
# is a FIFO is skipped like a missing one. The timeout turns a hang into a
# failure.
mkdir hostile && cd hostile
mkfifo f.vorl init.txt bg.raw bg.pal
kinds="FIFO"
if mknod n.vorl c 1 3 2>/dev/null; then kinds="FIFO device"; fi
for kind in $kinds; do
    [ "$kind" = FIFO ] && node=f.vorl || node=n.vorl
    expect_exit 1 "$kind scene refused" timeout 10 "$sim" --scene "$node" --frames 1
    grep -q "$node: cannot load: is a $kind, not a regular file" err.txt || fail "$kind load: $(cat err.txt)"
    expect_exit 1 "$kind save target refused" timeout 10 "$sim" --frames 0 --save "$node"
    grep -q "$node: cannot save: not a regular file" err.txt || fail "$kind save: $(cat err.txt)"
    [ -f "$node" ] && fail "$kind save target replaced by a regular file"
    expect_exit 1 "$kind picture target refused" timeout 10 "$sim" --frames 0 --png "$node"
    grep -q "$node: cannot write the picture: not a regular file" err.txt || fail "$kind picture: $(cat err.txt)"
    expect_exit 1 "$kind animation target refused" timeout 10 "$sim" --frames 0 --gif "$node"
    grep -q "$node: cannot write the animation: not a regular file" err.txt || fail "$kind animation: $(cat err.txt)"
    [ -e "$node" ] && [ ! -f "$node" ] || fail "$kind animation target removed or replaced"
    [ -e "$node" ] && [ ! -f "$node" ] || fail "$kind picture target removed or replaced"
done
expect_exit 0 "FIFO script and picture skipped" timeout 10 "$sim" --save bare.vorl
cmp -s bare.vorl ../bare.vorl || fail "FIFO script or picture changed the new scene"
[ -z "$(ls -A | grep -v -e '^f.vorl$' -e '^n.vorl$' -e '^init.txt$' -e '^bg.raw$' -e '^bg.pal$' \
    -e '^bare.vorl$' -e '^out.txt$' -e '^err.txt$')" ] || fail "hostile files left stray files"
cd ..

# A session of drawing and erasing, played and saved, loads and saves
# again unchanged: a scene the program made is never refused.
expect_exit 0 "replay saved" "$sim" --replay "$fixtures/session.vorlreplay" --save played.vorl
expect_exit 0 "played scene loads" "$sim" --scene played.vorl --frames 0 --save played-again.vorl
cmp -s played.vorl played-again.vorl || fail "the played scene saved again differs"
expect_exit 0 "played scene runs on" "$sim" --scene played.vorl --seed 3 --frames 500 --save ran.vorl
expect_exit 0 "ran scene loads" "$sim" --scene ran.vorl --frames 0 --save ran-again.vorl
cmp -s ran.vorl ran-again.vorl || fail "the scene run on saved again differs"

# Another user's link in a sticky folder that anyone may write into is not
# followed by any write (as root, which may write anything); the user's
# own link there is. Needs root to give a link away.
if [ "$(id -u)" = 0 ]; then
    mkdir st victims && chmod 1777 st
    for what in "--save" "--png" "--gif"; do
        echo victim >"victims/v$what"
        ln -s "$work/victims/v$what" "st/evil$what"
        chown -h 4321 "st/evil$what"
        expect_exit 1 "$what through another user's link" "$sim" --frames 1 $what "st/evil$what"
        grep -q "another user's link in a sticky folder" err.txt || fail "$what link: $(cat err.txt)"
        [ "$(cat "victims/v$what")" = victim ] || fail "$what wrote through another user's link"
        [ -L "st/evil$what" ] || fail "$what replaced the link"
        chown -h 0 "st/evil$what"
        expect_exit 0 "$what through the user's own link" "$sim" --frames 1 $what "st/evil$what"
        [ "$(head -c 6 "victims/v$what")" = victim ] && fail "$what did not write through the user's link"
    done
    [ "$(ls -A st | wc -l)" = 3 ] || fail "the sticky folder holds more than the links: $(ls -A st)"
fi

long=$(printf 'x%.0s' $(seq 5000))
expect_exit 1 "scene name longer than the system's paths" "$sim" --scene "$long"
grep -q "name too long" err.txt || fail "long name: $(cat err.txt)"
expect_exit 1 "save into a missing folder" "$sim" --save missing/x.vorl
# Trailing bytes after the last grain are ignored.
cp bare.vorl trailing.vorl && printf 'extra' >>trailing.vorl
expect_exit 0 "trailing bytes" "$sim" --scene trailing.vorl --save t.vorl
cmp -s t.vorl bare.vorl || fail "trailing bytes changed the scene"

# Usage errors, and no arguments at all: exit 2 and a usage line.
mkdir usage && cd usage
for args in "" "--sand1 5" "--sand2 -1" "--speed 5" "--speed x" "--frames -1" "--frames 1e3" \
            "--seed abc" "--scene" "--save" "--bogus" "extra" "--sand1 2x" \
            "--gif" "--gif a.gif --gif-every 0" "--gif-every 2" "--gif a.gif --gif-every x" \
            "--replay" "--replay r --frames 5" "--replay r --seed 1" "--replay r --scene s.vorl" \
            "--replay r --speed 2" "--replay r --no-gate" "--link" "--replay r --page-url http://a/" \
            "--replay r --link --save s.vorl" "--replay r --link --bench" "--replay r --link --page-url ftp://a/" \
            "--replay r --link --page-url http://a/#b"; do
    expect_exit 2 "usage: $args" "$sim" $args
    grep -q "^usage: vorl-sim" err.txt || fail "usage: $args: no usage line"
done
[ -z "$(ls | grep -v -e out.txt -e err.txt)" ] || fail "usage errors wrote files"
# Numbers are plain decimal digits, and every option is given once: one
# case a line, the arguments split at "|" (so that a value may hold a
# blank or be empty).
while IFS= read -r line; do
    IFS='|' read -r -a args <<<"$line"
    [ "${line: -1}" = "|" ] && args+=("")
    expect_exit 2 "usage: [$line]" "$sim" "${args[@]}"
    grep -q "^usage: vorl-sim" err.txt || fail "usage: [$line]: no usage line"
done <<'CASES'
--frames| 5
--frames|5 
--frames|
--frames|+5
--frames|05
--frames|0x10
--sand1|-0
--speed|2.0
--help|--frames|-1
--seed|4294967296
--seed|99999999999999999999999
--gif-every|00
--frames|1|--frames|2
--seed|1|--seed|1
--no-gate|--no-gate
--bench|--frames|1|--bench
--save|a.vorl|--save|b.vorl
--scene|a.vorl|--scene|a.vorl
--gif|a.gif|--gif-every|2|--gif-every|3
--help|--help
CASES
[ -z "$(ls | grep -v -e out.txt -e err.txt)" ] || fail "usage errors wrote files"
for args in "--frames 0" "--seed 4294967295" "--seed 0" "--sand1 4 --sand2 0" "--frames 10 --speed 4"; do
    expect_exit 0 "plain numbers: $args" "$sim" $args
done

# Whatever vorl-sim prints on standard output must arrive: a failed write
# there is exit 1, in every mode that prints.
cp ../bare.vorl b.vorl
for args in "--bench --frames 2" "--help" "--version" "--scene b.vorl --bench"; do
    "$sim" $args >/dev/full 2>err.txt
    got=$?
    [ "$got" = 1 ] || fail "$args >/dev/full: exit $got, wanted 1"
    grep -q "standard output" err.txt || fail "$args >/dev/full: $(cat err.txt)"
done
expect_exit 0 "--help" "$sim" --help
grep -q "^usage: vorl-sim" out.txt || fail "--help: no usage on standard output"
for option in --png --gif --gif-every; do
    grep -q -- "\[$option " out.txt || fail "--help does not name $option"
done
# Every option the usage names is explained on a line of its own, every
# explained option is one the parser knows, and it all fits 80 columns.
cp out.txt help.txt
awk 'length > 80' help.txt | grep -q . && fail "--help is wider than 80 columns: $(awk 'length > 80' help.txt)"
# The usage is the lines from "usage:" up to the first that starts
# with a word.
named=$(awk '/^usage:/ {u = 1} u && /^[^ u]/ {exit} u' help.txt | grep -o -- '--[a-z0-9-]*' | sort -u)
explained=$(grep -o -- '^  --[a-z0-9-]*' help.txt | sed 's/^  //' | sort -u)
[ -n "$named" ] && [ "$named" = "$explained" ] ||
    fail "--help explains other options than its usage names:$(diff <(echo "$named") <(echo "$explained"))"
for option in $explained; do
    "$sim" "$option" value --no-such-option >out.txt 2>err.txt
    grep -qx "vorl-sim: unknown option: $option" err.txt && fail "--help explains $option, which vorl-sim refuses"
done
rm help.txt
expect_exit 0 "--version" "$sim" --version
grep -qx "vorl-sim [0-9][0-9.]*" out.txt || fail "--version: $(cat out.txt)"
cd ..

if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo passed
