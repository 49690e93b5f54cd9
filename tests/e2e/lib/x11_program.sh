# The start of the scripts that run the program in a real X server: the
# program and the tools checked, a temporary folder "work" with an empty
# folder "run" to start the program in, an X server of the script's own,
# fail, and the clean-up of all of it at exit. The script sets bin (the
# build folder) and tests (the tests' source folder) first.
# Sourced; not a test itself.

# In a sanitizer build, leaks inside the system's font libraries are theirs.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$tests/fixtures/lsan_x11.supp}"
vorl="$bin/vorl"
[ -x "$vorl" ] || { echo "no program at $vorl"; exit 1; }
for tool in Xvfb xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

work=$(mktemp -d)
run="$work/run"
mkdir "$run"
xvfb_pid=""
vorl_pid=""
cleanup() {
    [ -z "$vorl_pid" ] || kill "$vorl_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ ! -s "$work/vorl.log" ] || { echo "-- program output:"; cat "$work/vorl.log"; }
    exit 1
}

. "$tests/e2e/lib/xvfb.sh"
start_xvfb "$work" || fail "no X server"

# Starts the program in the run folder with these arguments, its output in
# vorl.log, and waits for its window; sets vorl_pid and window.
start_vorl() {
    (cd "$run" && exec "$vorl" "$@") >"$work/vorl.log" 2>&1 &
    vorl_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorl$' | head -n 1) ||
        fail "no window appeared"
    # Without a window manager nobody gives the focus; keys go where the
    # pointer is.
    xdotool mousemove --window "$window" 168 300
    sleep 0.5
}

# Waits for the program to end and checks that it ended with 0.
wait_exit() {
    wait_gone "$vorl_pid" || fail "the program did not end"
    code=0
    wait "$vorl_pid" || code=$?
    vorl_pid=""
    [ "$code" = 0 ] || fail "exit code $code"
}
