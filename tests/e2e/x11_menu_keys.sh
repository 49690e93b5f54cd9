#!/usr/bin/env bash
# The menu's keys in both directions, under Xvfb: in the Speed submenu
# Down and Up step to the ends and stop there, Home and End jump to them,
# Tab goes down and Shift+Tab up, both round the ends; in the top menu,
# opened with nothing highlighted, Up, End and Shift+Tab reach its last
# item, Down and Tab its first. Each choice is seen in what it did: the
# speed in the scene saved by Ctrl+S, "Help" by its box.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
start_xvfb "$work" || fail "no X server"

# The speed a choice made in the Speed submenu, opened with its first item
# ("Stop") highlighted, by the keys $1; read from the scene Ctrl+S saves.
speed_chosen_by() {
    wait_windows 2
    xdotool mousemove --window "$window" 168 300
    xdotool key F10
    wait_windows 3
    for _ in $(seq 0 "$ItemSpeed"); do xdotool key Down; done
    xdotool key Right
    wait_windows 4
    xdotool key $1 Return
    wait_windows 2
    rm -f "$run/Default.vorl"
    xdotool mousemove --window "$window" 168 300
    xdotool key ctrl+s
    poll test -s "$run/Default.vorl" || fail "Ctrl+S saved nothing"
    byte "$run/Default.vorl" 26
}

start_vorl
echo "-- the Speed submenu: the speed each way of keys chooses"
# keys|the speed chosen (0 "Stop" ... 4 "No wait")
while IFS='|' read -r keys wanted; do
    got=$(speed_chosen_by "$keys")
    [ "$got" = "$wanted" ] || fail "\"$keys\" in the Speed submenu chose speed $got, not $wanted"
done <<'CASES'
Down Down|2
Down Down Up|1
Up|0
End|4
End Down|4
End Home|0
Tab|1
Tab Tab Tab|3
shift+Tab|4
shift+Tab shift+Tab|3
End Tab|0
Tab shift+Tab|0
CASES

echo "-- the top menu: its last item, Help, each way"
help_gone() { ! xdotool search --onlyvisible --name '^Vorl Help$' >/dev/null 2>&1; }
for keys in "Up" "End" "shift+Tab" "Tab shift+Tab" "Down Home End"; do
    wait_windows 2
    xdotool mousemove --window "$window" 168 300
    xdotool key F10
    wait_windows 3
    xdotool key $keys Return
    help=$(other_window '^Vorl Help$') || fail "\"$keys\" in the top menu did not reach Help"
    xdotool mousemove --window "$help" 10 10
    xdotool key Return
    poll help_gone || fail "the help box stayed open"
done
close_vorl
echo passed
