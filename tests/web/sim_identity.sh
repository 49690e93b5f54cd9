#!/usr/bin/env bash
# vorl-sim.js under node against the native vorl-sim: the same scene files,
# byte for byte, for several seeds and sand kinds over a few thousand
# frames, from a new scene (with a script and colours) and from a loaded
# one, and from replays, one of them from a fresh scene. And the PNG and GIF files, or, without the
# picture libraries, --png refused and not offered by the usage.
# usage: sim_identity.sh NATIVE_VORL_SIM VORL_SIM_JS FIXTURES
set -u
native=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
wasm=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
fixtures=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Node 18 and later fetch the .wasm with their own fetch, which cannot read
# a file: the emscripten loader then falls back to reading it.
sim_js() {
    node --no-experimental-fetch "$wasm" "$@"
}

# compare NAME FOLDER OPTIONS...: both tools in FOLDER, then the files.
compare() {
    local name=$1 folder=$2
    shift 2
    (cd "$folder" && "$native" "$@" --save "$work/$name.native.vorl") ||
        { fail "$name: native vorl-sim failed"; return; }
    (cd "$folder" && sim_js "$@" --save "$work/$name.wasm.vorl") ||
        { fail "$name: vorl-sim.js failed"; return; }
    cmp -s "$work/$name.native.vorl" "$work/$name.wasm.vorl" ||
        fail "$name: the scene files differ ($(cmp "$work/$name.native.vorl" "$work/$name.wasm.vorl" 2>&1))"
}

mkdir "$work/plain" "$work/script"
cp "$fixtures/init.txt" "$fixtures/bg.pal" "$work/script/"

# Seeds above 2^31 too: a 32-bit long once refused them in wasm.
compare normal "$work/plain" --frames 3000 --seed 1
compare heavy_dusty "$work/plain" --frames 3000 --seed 4000000000 --sand1 1 --sand2 2
compare boiling_magical "$work/script" --frames 2500 --seed 77 --sand1 3 --sand2 4
compare loaded_no_gate "$work/plain" --scene "$work/normal.native.vorl" --frames 2000 --no-gate --sand1 4 --sand2 3
# A real session's replay: strokes, erasing, undo, steps, a sand kind, the gate.
compare replay "$work/plain" --replay "$fixtures/session.vorlreplay"
# A replay from a fresh scene with a "Clear" that read a picture, both
# carried as their recipes, played where other scene files lie.
compare fresh_replay "$work/script" --replay "$fixtures/fresh.vorlreplay"

# Pictures, where the web build has its libraries: the same PNG and GIF
# files, byte for byte; without them, --png is refused.
if (cd "$work" && sim_js --frames 1 --png "$work/probe.png" >/dev/null 2>&1); then
    for tool in native wasm; do
        run=("$native")
        [ "$tool" = wasm ] && run=(sim_js)
        (cd "$work/script" && "${run[@]}" --scene "$work/normal.native.vorl" --frames 40 --seed 3 \
            --gif "$work/$tool.gif" --gif-every 4 --png "$work/$tool.png") || fail "pictures: $tool failed"
    done
    cmp -s "$work/native.png" "$work/wasm.png" || fail "the PNG files differ"
    cmp -s "$work/native.gif" "$work/wasm.gif" || fail "the GIF files differ"
else
    (cd "$work" && sim_js --frames 1 --png "$work/x.png" >out.txt 2>err.txt)
    status=$?
    [ "$status" = 2 ] || fail "--png: exit $status, wanted 2"
    grep -q -- "--png is not available" "$work/err.txt" || fail "--png: no clear message ($(head -c 200 "$work/err.txt"))"
    [ ! -e "$work/x.png" ] || fail "--png: a file was written"
    # Its usage offers only what it does.
    sim_js --help >"$work/help.txt" 2>&1 || fail "--help: exit status $?"
    grep -q "^usage: vorl-sim" "$work/help.txt" || fail "--help: no usage ($(head -c 200 "$work/help.txt"))"
    if grep -q -e "--png" -e "--gif" "$work/help.txt"; then fail "--help offers --png or --gif"; fi
fi
# With no arguments it is a usage error.
sim_js >/dev/null 2>"$work/err.txt"
status=$?
[ "$status" = 2 ] || fail "no arguments: exit $status, wanted 2"

if [ "$failures" -gt 0 ]; then
    echo "vorl-sim.js: $failures failure(s)"
    exit 1
fi
echo "vorl-sim.js: same scene files as the native vorl-sim"
