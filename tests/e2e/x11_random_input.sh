#!/usr/bin/env bash
# Random input against the real window, under Xvfb and a window manager
# (openbox): moves, presses and releases of every button (drags), the
# wheel, the program's keys, the menu's keys, the manager's minimise,
# restore, move and raise, and now and then an ending: SIGTERM, SIGINT,
# SIGHUP, Alt+F4 through the manager, or the window destroyed by another
# program. The program is started again whenever it ends. Each ending is
# checked: exit code 0, the scene saved at that end to its file (after the request,
# for the endings the run asks for; during that run, for a "Close" the
# random input chose) and loadable, every
# recording whole (with its trailer), nothing from a sanitizer, and no
# crash; the first fault fails the run and prints the seed that repeats
# it.
#
#   x11_random_input.sh BIN [TESTS]
#   VORL_RANDOM_SECONDS  how long to run (25 by default)
#   VORL_RANDOM_END_TENTHS  how long an ending may take, in tenths of a
#                        second (300 by default, so that a loaded machine
#                        passes; 10 holds the program to its one second)
#   VORL_RANDOM_SEED     the seed of the random choices (the time by default)
set -u
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
command -v openbox >/dev/null || { echo "missing openbox"; exit 1; }
seconds=${VORL_RANDOM_SECONDS:-25}
end_tenths=${VORL_RANDOM_END_TENTHS:-300}
seed=${VORL_RANDOM_SEED:-$(date +%s)}
RANDOM=$seed
echo "seed $seed, $seconds s"
start_xvfb "$work" 1280x1024 || fail "no X server"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; cleanup' EXIT
poll sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || fail "openbox did not start"

Keys=(F9 F10 F12 shift+F12 ctrl+z ctrl+y ctrl+s space period Escape BackSpace Tab shift+Tab
      Left Right Up Down Menu Return Return Down Down)
EndKinds=(TERM INT HUP windowclose alt+F4)
# Actions per xdotool run; the program sees them as fast as the X server
# hands them on.
BatchActions=24
actions=0
starts=0
declare -A ended=()

now() { date +%s.%N; }
# Whether the program runs: kill -0 also answers for a process that has
# ended and is not yet reaped, whose save is already done.
running() {
    local state
    state=$(awk '/^State:/ {print $2}' "/proc/$vorl_pid/status" 2>/dev/null) && [ -n "$state" ] && [ "$state" != Z ]
}
# Modification time of a file, as now() gives it; 0 when missing.
mtime() { [ -e "$1" ] && date -r "$1" +%s.%N || echo 0; }

launch() {
    release_buttons
    launched_at=$(now)
    (cd "$run" && exec "$vorl") >"$work/vorl.log" 2>&1 &
    vorl_pid=$!
    starts=$((starts + 1))
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$vorl_pid" --name '^Vorl' 2>/dev/null | head -n 1)
    [ -n "$window" ] || { check_end "start"; fail "no window appeared"; }
    held=""
}

# Lets go of the buttons the last batches left held.
release_buttons() {
    for button in 1 2 3; do xdotool mouseup "$button" >/dev/null 2>&1 || true; done
}

# After the program ended: what it left must be whole. $1 names what
# ended it.
check_end() {
    local code=0
    wait "$vorl_pid" || code=$?
    vorl_pid=""
    if grep -qE "Sanitizer|runtime error:|X Error of failed request|Segmentation" "$work/vorl.log"; then
        fail "after $1 (seed $seed): a report on standard error"
    fi
    [ "$code" = 0 ] || fail "after $1 (seed $seed): exit code $code"
    # The scene is saved to the file it belongs to: Default.vorl, or the
    # one a "Save as…" or an opened replay gave it (the random keys reach
    # the chooser too), so the newest file that is no picture, recording
    # or replay. The file system's clock runs a few milliseconds behind
    # date's.
    local scene
    scene=$(cd "$run" && ls -t | grep -v -E '\.(gif|png|vorlreplay)$|damaged' | head -n 1)
    awk -v saved="$(mtime "$run/$scene")" -v alive="$alive_at" 'BEGIN { exit !(saved >= alive - 0.05) }' ||
        fail "after $1 (seed $seed): the scene was not saved at the end; the folder: $(ls -la --time-style=+%T.%N "$run")"
    ! ls "$run" | grep -q damaged || fail "after $1 (seed $seed): a saved scene did not load"
    if [ -x "$bin/vorl-sim" ]; then
        (cd "$run" && "$bin/vorl-sim" --scene "$scene" --frames 0 >/dev/null 2>"$work/sim.log") ||
            fail "after $1 (seed $seed): the saved scene $scene does not load: $(cat "$work/sim.log")"
    fi
    for gif in "$run"/vorl-*.gif; do
        [ -e "$gif" ] || continue
        [ "$(tail -c 1 "$gif" | od -An -tx1 | tr -d ' ')" = 3b ] ||
            fail "after $1 (seed $seed): $(basename "$gif") lacks its trailer"
    done
    rm -f "$run"/vorl-*
    ended[$1]=$((${ended[$1]:-0} + 1))
}

# One random action as xdotool words, appended to the batch.
add_action() {
    local r=$((RANDOM % 100)) w=$((336 * 2 + 40)) h=$((402 * 2 + 40))
    if [ $r -lt 35 ]; then
        batch+=(mousemove --window "$window" $((RANDOM % w - 20)) $((RANDOM % h - 20)))
    elif [ $r -lt 50 ]; then
        local button=$((RANDOM % 3 + 1))
        if [[ $held == *$button* ]]; then
            batch+=(mouseup "$button")
            held=${held//$button/}
        else
            batch+=(mousedown "$button")
            held+=$button
        fi
    elif [ $r -lt 56 ]; then
        batch+=(click $((RANDOM % 3 + 1)))
    elif [ $r -lt 62 ]; then
        batch+=(click $((RANDOM % 4 + 4)))
    elif [ $r -lt 92 ]; then
        batch+=(key "${Keys[RANDOM % ${#Keys[@]}]}")
    elif [ $r -lt 94 ]; then
        batch+=(windowminimize "$window")
    elif [ $r -lt 97 ]; then
        batch+=(windowactivate "$window")
    elif [ $r -lt 99 ]; then
        batch+=(windowmove "$window" $((RANDOM % 400)) $((RANDOM % 200)))
    else
        batch+=(windowraise "$window")
    fi
    [ $((RANDOM % 4)) != 0 ] || batch+=(sleep 0.0$((RANDOM % 3)))
}

# Ends the program one of the ways; a signal and the destroyed window
# must end it within end_tenths, and its save must come after the
# request; Alt+F4 may be taken by an open menu.
end_now() {
    local kind=${EndKinds[RANDOM % ${#EndKinds[@]}]}
    # A window already gone: the program is ending by itself (its save
    # is done).
    xwininfo -id "$window" >/dev/null 2>&1 || return 0
    alive_at=$(now)
    case $kind in
    TERM | INT | HUP) kill -"$kind" "$vorl_pid" ;;
    windowclose) xdotool windowclose "$window" 2>/dev/null ;;
    alt+F4) xdotool windowactivate "$window" key alt+F4 2>/dev/null ;;
    esac
    if wait_gone "$vorl_pid" "$end_tenths"; then
        check_end "$kind"
    elif [ "$kind" != alt+F4 ]; then
        fail "$kind (seed $seed): the program did not end within $end_tenths tenths of a second"
    fi
}

end_at=$(($(date +%s) + seconds))
launch
report_at=$(($(date +%s) + 60))
while [ "$(date +%s)" -lt "$end_at" ]; do
    if ! running; then
        wait_gone "$vorl_pid" || fail "an ended program was never reaped"
        # Ended by what the input chose ("Close", or an Alt+F4 answered
        # late): when is not known, so the save only has to be of this
        # run; a program may save and then take a while to exit.
        alive_at=$launched_at
        check_end "its own input"
        launch
        continue
    fi
    if [ "$(date +%s)" -ge "$report_at" ]; then
        echo "$((seconds - end_at + $(date +%s))) s: $actions actions, $starts starts"
        report_at=$((report_at + 60))
    fi
    batch=()
    for _ in $(seq "$BatchActions"); do add_action; done
    actions=$((actions + BatchActions))
    xdotool "${batch[@]}" >/dev/null 2>&1 || true
    if [ $((RANDOM % 20)) = 0 ] && running; then
        end_now
        [ -n "$vorl_pid" ] || launch
    fi
done
# The last ending, so that every run ends checked.
release_buttons
if running; then
    alive_at=$(now)
    kill -TERM "$vorl_pid"
    wait_gone "$vorl_pid" "$end_tenths" || fail "TERM (seed $seed): the program did not end within $end_tenths tenths of a second"
    check_end TERM
fi
summary=""
for kind in "${!ended[@]}"; do summary+=" $kind ${ended[$kind]},"; done
echo "$actions actions, $starts starts, endings:${summary%,}; no crash, no report, no lost save"
echo "passed"
