#!/usr/bin/env bash
# The window's menu against hostile and clumsy hands under Xvfb: keys that
# step backwards after the pointer left the menu (they crashed it), and a
# drag through the menu that ends off it.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"

start_xvfb "$work" || fail "no X server"

alive() { kill -0 "$vorl_pid" 2>/dev/null || fail "the program ended: $1"; }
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

xdotool mousemove --window "$window" 168 300
sleep 0.1
xdotool key alt+F4
wait_exit
[ -s "$run/Default.vorl" ] || fail "closing saved nothing"
echo "passed"
