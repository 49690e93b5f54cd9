#!/usr/bin/env bash
# The program started the desktop way (`vorl --desktop [FILE]`, as the
# desktop entry starts it) works in its data folder: the data folder is
# made, the scene is saved there and "init.txt" is read from there, a file
# it was asked to open keeps its own place, and nothing lands in the
# folder it was started from.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
. "$tests/e2e/lib/vorl_app.sh"
start_xvfb "$work" || fail "no X server"

# Starts the program in the run folder with these arguments, waits for its
# window, closes it as the close box does and checks that it ended with 0.
run_once() {
    start_vorl "$@"
    "$bin/vorl_close_request" "$window" || fail "close request not sent"
    wait_exit
}

is_scene() { [ -f "$1" ] && [ "$(head -c 5 "$1")" = VORL3 ]; }
run_folder_empty() { [ -z "$(ls -A "$run")" ] || fail "written into the start folder: $(ls -A "$run")"; }

echo "-- the menu's way: no data folder yet, XDG_DATA_HOME unset"
export HOME="$work/home"
mkdir "$HOME"
unset XDG_DATA_HOME
run_once --desktop
is_scene "$HOME/.local/share/vorl/Default.vorl" || fail "no scene in ~/.local/share/vorl"
[ "$(ls -A "$HOME")" = .local ] || fail "written into the home folder: $(ls -A "$HOME")"
run_folder_empty

echo "-- a file manager's way: a file to open, XDG_DATA_HOME set"
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME/vorl"
# A filled box in the data folder's "init.txt": the new scene is built
# from the data folder's files.
echo "FILLBOX 140 300 200 320 1" >"$XDG_DATA_HOME/vorl/init.txt"
run_once --desktop ../opened.vorl
is_scene "$work/opened.vorl" || fail "the opened file was not saved at its own place"
wall=$(od -An -tu1 -j $((52 + 310 * 336 + 170)) -N 1 "$work/opened.vorl" | tr -d ' ')
[ $((wall & 7)) = 1 ] || fail "the data folder's init.txt was not used"
[ ! -e "$XDG_DATA_HOME/vorl/Default.vorl" ] || fail "Default.vorl written beside an opened file"
run_folder_empty
echo "passed"
