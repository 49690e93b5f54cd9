#!/usr/bin/env bash
# The window destroyed by another program ("xdotool windowclose", which a
# crashed window manager or a session tool may do): the X errors that
# follow end nothing by themselves; the program saves the scene as
# closing does, completes a running recording, and ends with 0. While
# recording, with the menu open and with the About box open.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
[ -x "$bin/vorl_gif_check" ] || { echo "no vorl_gif_check in $bin"; exit 1; }
start_xvfb "$work" || fail "no X server"

for case in recording menu about; do
    echo "-- destroyed from outside ($case)"
    rm -f "$run/Default.vorl" "$run"/vorl-*.gif
    start_vorl
    choose "$ItemSpeed" 2
    open_now "$case"
    # A picture or two in the recording before the end.
    [ "$case" != recording ] || sleep 0.5
    xdotool windowclose "$window"
    wait_exit
    [ -f "$run/Default.vorl" ] || fail "$case: nothing saved"
    [ "$(speed_of "$run/Default.vorl")" = 20 ] || fail "$case: the scene saved is not the one shown"
    if [ "$case" = recording ]; then
        gif=$(newest_gif)
        [ -n "$gif" ] || fail "no recording"
        gif_whole "$run/$gif"
    fi
done
echo "passed"
