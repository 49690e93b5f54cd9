#!/usr/bin/env bash
# The window's menu against hostile and clumsy hands under Xvfb: keys that
# step backwards after the pointer left the menu (they crashed it), a drag
# through the menu that ends off it, and a button held from a drag while
# the menu opened, whose release must choose nothing.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"

start_xvfb "$work" || fail "no X server"

alive() { kill -0 "$vorl_pid" 2>/dev/null || fail "the program ended: $1"; }
# The open menu's window (the one visible window besides the root and
# the program's).
menu_window() {
    local root
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [ "$w" = "$window" ] || [ "$(printf '0x%x' "$w")" = "$root" ] || { echo "$w"; return; }
    done
}
# Top-level menu items, for the item height.
MenuItems=18
start_vorl
drag 1 50 250 200

echo "-- keys that step back after the pointer left the menu"
for key in BackSpace shift+Tab Up; do
    xdotool mousemove --window "$window" 168 300
    sleep 0.1
    xdotool key F10
    wait_windows 3
    xdotool mousemove --window "$window" 500 550
    sleep 0.2
    xdotool key "$key"
    sleep 0.2
    alive "$key after the pointer left the menu"
    xdotool key "$key" Down "$key"
    sleep 0.2
    alive "$key again"
    xdotool key Escape
    wait_windows 2
done

echo "-- a drag through the menu released off it chooses nothing"
xdotool mousemove --window "$window" 60 300
sleep 0.1
xdotool mousedown 2
wait_windows 3
for y in 310 320 330 340; do xdotool mousemove --window "$window" 80 "$y"; done
xdotool mousemove --window "$window" 500 550
sleep 0.2
xdotool mouseup 2
wait_windows 2
alive "the release off the menu chose an item"

echo "-- a button held when the menu opened chooses nothing on its release"
xdotool mousemove --window "$window" 40 300
sleep 0.1
xdotool mousedown 1
for x in 44 48 52 56 60; do xdotool mousemove --window "$window" "$x" 300; done
sleep 0.1
xdotool click 2
wait_windows 3
menu=$(menu_window)
[ -n "$menu" ] || fail "no menu window"
eval "$(xdotool getwindowgeometry --shell "$menu")"
# Onto "Close", the second item.
xdotool mousemove $((X + 20)) $((Y + HEIGHT * 3 / (2 * MenuItems)))
sleep 0.2
xdotool mouseup 1
sleep 0.5
alive "the held button's release chose \"Close\""
windows_are 3 || fail "the held button's release closed the menu"
# A release of a button pressed while the menu is open still chooses.
xdotool click 1
wait_exit
[ -s "$run/Default.vorl" ] || fail "closing saved nothing"
echo "passed"
