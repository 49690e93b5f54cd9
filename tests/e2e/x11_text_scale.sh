#!/usr/bin/env bash
# The text of the menu, the About box and Help grows with the zoom, under
# Xvfb on a screen large enough for every zoom: at zoom 2 it is FLTK's
# normal size, as at zoom 1, and each zoom beyond makes each of the three
# larger than the zoom before, up to the largest.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
# Zoom 8 with a window manager's frame allowed for: 2704 x 3256.
start_xvfb "$work" 2720x3280 || fail "no X server"
(cd "$run" && "$bin/vorl-sim" --speed 0 --save still.vorl) >/dev/null || fail "vorl-sim"

zoom_now() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo $((WIDTH / 336))
}
# Width x height of window $1, as one number to compare: its area.
area_of() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo $((WIDTH * HEIGHT))
}
# The one visible window that is neither the root nor the program's.
new_window() {
    local root w
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [ "$w" = "$window" ] || [ "$(printf '0x%x' "$w")" = "$root" ] || { echo "$w"; return; }
    done
}
gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# The area of the box whose caption matches $1, just opened; Return
# closes it.
box_area() {
    local box
    box=$(other_window "$1") || fail "no box $1 at zoom $(zoom_now)"
    area_of "$box"
    xdotool mousemove --window "$box" 10 10
    xdotool key Return
    poll gone "$1" || fail "the box $1 stayed open"
}

# Records the sizes of the menu, About and Help at the zoom shown now, in
# $work/sizes as lines "ZOOM MENU ABOUT HELP".
measure() {
    local zoom menu about help
    zoom=$(zoom_now)
    wait_windows 2
    xdotool mousemove --window "$window" 100 100
    xdotool key F10
    wait_windows 3
    menu=$(area_of "$(new_window)")
    for _ in $(seq 0 "$ItemAbout"); do xdotool key Down; done
    xdotool key Return
    # The About box's caption is the one letter "V".
    about=$(box_area '^V$') || fail "the About box at zoom $zoom: $about"
    wait_windows 2
    xdotool mousemove --window "$window" 100 100
    xdotool key F1
    help=$(box_area '^Vorl Help$') || fail "the Help box at zoom $zoom: $help"
    echo "$zoom $menu $about $help" >>"$work/sizes"
}

# Zooms one step by key $1 (ctrl+minus, ctrl+plus) to zoom $2, and
# measures there.
zoom_is() { [ "$(zoom_now)" = "$1" ]; }
zoom_to() {
    wait_windows 2
    xdotool mousemove --window "$window" 100 100
    xdotool key "$1"
    poll zoom_is "$2" || fail "$1 did not zoom to $2"
    measure
}

start_vorl still.vorl
: >"$work/sizes"
measure
while [ "$(zoom_now)" -gt 1 ]; do zoom_to ctrl+minus $(($(zoom_now) - 1)); done
while [ "$(zoom_now)" -lt 8 ]; do zoom_to ctrl+plus $(($(zoom_now) + 1)); done
close_vorl

sort -n -u -k1,1 "$work/sizes" >"$work/by-zoom"
echo "-- zoom, menu, About and Help (areas in pixels)"
cat "$work/by-zoom"
[ "$(cut -d' ' -f1 "$work/by-zoom" | tr '\n' ' ')" = "1 2 3 4 5 6 7 8 " ] || fail "not every zoom was measured"
previous=""
while read -r zoom menu about help; do
    if [ -n "$previous" ]; then
        set -- $previous
        if [ "$zoom" -le 2 ]; then
            [ "$menu" = "$2" ] && [ "$about" = "$3" ] && [ "$help" = "$4" ] ||
                fail "zoom $zoom's text is not zoom $1's: $menu $about $help against $2 $3 $4"
        else
            [ "$menu" -gt "$2" ] || fail "the menu did not grow from zoom $1 to $zoom"
            [ "$about" -gt "$3" ] || fail "the About box did not grow from zoom $1 to $zoom"
            [ "$help" -gt "$4" ] || fail "Help did not grow from zoom $1 to $zoom"
        fi
    fi
    previous="$zoom $menu $about $help"
done <"$work/by-zoom"
echo passed
