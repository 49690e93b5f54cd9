#!/usr/bin/env bash
# A window that its window manager minimises but keeps mapped (for live
# thumbnails, say) is told so by its properties: while they say hidden,
# no frame is presented; once they no longer do, frames show again.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"

start_xvfb "$work" || fail "no X server"

shot() { import -window "$window" "$work/$1.png"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }

# Frames shown: two shots half a second apart differ, since the sand is
# always moving. Still: two shots a second apart are the same.
moving() { shot m1; sleep 0.5; shot m2; ! same m1 m2; }
still() { shot s1; sleep 1; shot s2; same s1 s2; }

# A fresh scene at "No wait": the sand is always moving. Each wait is on
# what the window shows, however long the program takes to get there.
start_vorl
poll moving || fail "the sand does not move"
for way in "_NET_WM_STATE 32a _NET_WM_STATE_HIDDEN" "WM_STATE 32c 3,0"; do
    set -- $way
    echo "-- hidden by $1"
    xprop -id "$window" -f "$1" "$2" -set "$1" "$3"
    poll still || fail "frames were presented while $1 said hidden"
    xprop -id "$window" -remove "$1"
    [ "$1" != WM_STATE ] || xprop -id "$window" -f WM_STATE 32c -set WM_STATE 1,0
    poll moving || fail "no frames were presented once $1 no longer said hidden"
done
xdotool key alt+F4
wait_exit
echo "passed"
