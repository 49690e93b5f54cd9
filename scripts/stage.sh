# Running a script's work in stages: one short line per stage with its
# time, the output kept in a log file per stage, and ctest's counts summed
# for the closing line. Sourced by run.sh and test.sh after setting top.

VORL_LOGS="$top/build/logs"
# ctest's counts over all stages so far.
tests_passed=0
tests_failed=0
# Each stage's name and time so far, for the closing table.
stage_times=()

# The time since $1 (a value of SECONDS), as "42 s" or "3 min 5 s".
took_since() {
    local s=$((SECONDS - $1))
    if [ "$s" -ge 60 ]; then echo "$((s / 60)) min $((s % 60)) s"; else echo "$s s"; fi
}

# ctest_counts LOG: "PASSED FAILED" from the last count ctest wrote in
# the log ("100% tests passed, 0 tests failed out of 187"); nothing when
# there is none.
ctest_counts() {
    grep -Eo '[0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1 |
        awk '{print $6 - $1, $1}' || true
}

# stage NAME COMMAND...: runs the command with its output in
# build/logs/NAME.log and prints one line: the name, ctest's counts when
# the command ran ctest, and the time. A failing stage prints the failed
# tests or the end of its log, names the log and returns 1.
stage() {
    local name=$1
    shift
    local log="$VORL_LOGS/${name// /-}.log" start=$SECONDS status=0
    mkdir -p "$VORL_LOGS"
    printf '%-28s ' "$name"
    "$@" >"$log" 2>&1 || status=$?
    local counts passed=0 failed=0
    counts=$(ctest_counts "$log")
    if [ -n "$counts" ]; then
        set -- $counts
        passed=$1
        failed=$2
        tests_passed=$((tests_passed + passed))
        tests_failed=$((tests_failed + failed))
    fi
    local what="done"
    [ -z "$counts" ] || what="$passed passed, $failed failed"
    stage_times+=("$(printf '  %-28s %s' "$name" "$(took_since "$start")")")
    if [ "$status" = 0 ]; then
        echo "$what, $(took_since "$start")"
        return 0
    fi
    echo "FAILED${counts:+ ($what)} after $(took_since "$start")"
    if grep -q "The following tests FAILED" "$log"; then
        sed -n '/The following tests FAILED/,$p' "$log" | grep -v "^Errors while running" || true
    else
        tail -n 25 "$log"
    fi
    echo "the whole output is in $log"
    return 1
}

# The time each stage took, one line each.
stage_summary() {
    [ "${#stage_times[@]}" -gt 0 ] || return 0
    echo "the stages took:"
    printf '%s\n' "${stage_times[@]}"
}
