#!/usr/bin/env bash
# The open menu as the player sees it (Xvfb, no window manager): in every
# group of settings exactly the current item shows a check mark, and
# "Drawing on" shows one while drawing is on; at start, after choosing
# other items, and after a scene file with other settings was loaded.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
start_xvfb "$work" || fail "no X server"

ItemDrawingOn=2
ItemEraser=5
ItemSand2=7
# The top menu's height in rows of items: its 23 items, less what its
# separators, thinner than an item, leave out.
TopItems=22

# boxes PICTURE ITEMS: the check boxes drawn at the left edge of a menu of
# ITEMS rows of equal height, one line each: "ITEM mark" for a box with a
# mark in it, "ITEM empty" for a box without. A box is a square of white
# whose edges are white all round; a mark is dark pixels inside it. The
# white letters of the highlighted item make no such square.
boxes() {
    convert "$1" -crop 24x10000+0+0 +repage -colorspace gray -depth 8 txt:- |
        awk -F'[ ,:()]+' -v items="$2" '
        NR > 1 { x = $1; y = $2; v = $3
                 if (y + 1 > height) height = y + 1
                 if (x + 1 > width) width = x + 1
                 p[y, x] = v > 245 ? "W" : v < 90 ? "D" : "." }
        function white(y, from, to,   x) {
            for (x = from; x <= to; x++) if (p[y, x] != "W") return 0
            return 1
        }
        END {
            for (y = 0; y < height; y++) {
                for (left = 0; left < width; left++) {
                    if (p[y, left] != "W") continue
                    for (right = left; p[y, right + 1] == "W"; right++) ;
                    if (right - left < 5) { left = right; continue }
                    for (bottom = y; p[bottom + 1, left] == "W" && p[bottom + 1, right] == "W"; bottom++) ;
                    while (bottom > y && !white(bottom, left, right)) bottom--
                    side = right - left; tall = bottom - y
                    if (tall < 5 || tall - side > 2 || side - tall > 2) { left = right; continue }
                    marks = 0
                    for (r = y + 1; r < bottom; r++)
                        for (c = left + 1; c < right; c++)
                            if (p[r, c] == "D") marks++
                    print int((y + bottom) / 2 * items / height), (marks >= 6 ? "mark" : "empty")
                    y = bottom
                    break
                }
            }
        }'
}

# The visible windows, one id a line.
visible() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }

# The one visible window not in $work/before: the menu opened last.
new_window() {
    local new
    new=$(visible | comm -13 "$work/before" -) || true
    [ "$(echo "$new" | wc -w)" = 1 ] || return 1
    echo "$new"
}

# Where window $1 is on the screen.
place_of() { xdotool getwindowgeometry "$1" 2>/dev/null | grep Position; }

# expect_boxes WHAT ITEMS WANT: the menu opened last shows exactly the
# boxes WANT ("2 mark"; "" for none). A window just opened may not be
# drawn yet: tried again for a few seconds before it fails.
expect_boxes() {
    local what=$1 items=$2 want=$3 got="" window
    window=$(new_window) || fail "$what: no single new menu window"
    for _ in $(seq 20); do
        import -window "$window" "$work/menu.png"
        got=$(boxes "$work/menu.png" "$items")
        [ "$got" != "$want" ] || return 0
        sleep 0.1
    done
    cp "$work/menu.png" "${TMPDIR:-/tmp}/vorl-menu-$what.png" 2>/dev/null || true
    fail "$what: boxes '$(echo $got)', wanted '$want' (picture in ${TMPDIR:-/tmp}/vorl-menu-$what.png)"
}

# A submenu other than the one at place $1 is open.
other_submenu() {
    local window
    window=$(new_window) || return 1
    [ "$(place_of "$window")" != "$1" ]
}

# expect_settings DRAWING PEN ERASER SAND1 SAND2 SPEED: opens the menu
# once, looks at "Drawing on" (DRAWING 1: a mark) and then into each
# group's submenu for the mark on the item of that number. Once a submenu
# was open, highlighting the next group's item opens that one's.
expect_settings() {
    local drawing=""
    [ "$1" = 0 ] || drawing="$ItemDrawingOn mark"
    shift
    wait_windows 2
    visible >"$work/before"
    xdotool key F10
    wait_windows 3
    expect_boxes menu "$TopItems" "$drawing"
    visible >"$work/before"
    local at=-1 group item count place=""
    for group in "$ItemPen 3" "$ItemEraser 3" "$ItemSand1 5" "$ItemSand2 5" "$ItemSpeed 5"; do
        set -- $group "$@"
        item=$1 count=$2
        shift 2
        for _ in $(seq $((item - at))); do xdotool key Down; done
        [ "$at" -ge 0 ] || xdotool key Right
        at=$item
        poll other_submenu "$place" || fail "the submenu of item $item did not open"
        place=$(place_of "$(new_window)")
        expect_boxes "item$item" "$count" "$1 mark"
        shift
        xdotool key Left
    done
    xdotool key Escape
    wait_windows 2
}

echo "-- start values"
start_vorl
expect_settings 1 1 2 3 0 4

echo "-- other items chosen"
choose "$ItemPen" 2
choose "$ItemEraser" 0
choose "$ItemSand1" 1
choose "$ItemSand2" 4
choose "$ItemSpeed" 1
choose "$ItemDrawingOn"
expect_settings 0 2 0 1 4 1
xdotool key alt+F4
wait_exit

echo "-- a scene file with other settings"
scene="$run/other.vorl"
cp "$run/Default.vorl" "$scene"
# Sizes byte: pen "Thin", eraser "Normal"; sand kinds 2 and 3, speed 2.
printf '\x10' | dd of="$scene" bs=1 seek=15 conv=notrunc status=none
printf '\x02\x00\x03\x00\x02\x00' | dd of="$scene" bs=1 seek=22 conv=notrunc status=none
start_vorl other.vorl
expect_settings 1 0 1 2 3 2
xdotool key alt+F4
wait_exit
echo "passed"
