# Running a script's work in stages: one short line per stage with its
# time, the output kept in a log file per stage, and ctest's counts summed
# for the closing line. Sourced by run.sh and test.sh after setting top.

VORL_LOGS="$top/build/logs"
# Each stage's counts and time, in files named after this shell (a
# subshell keeps the name, another script has its own), so that stages
# run side by side in subshells count too: the closing line and table
# read them. Kept only after stage_records_begin; stage_records_end
# removes them.
stage_counts=""
stage_times=""
stage_records_begin() {
    mkdir -p "$VORL_LOGS"
    stage_counts="$VORL_LOGS/.stage-counts.$$"
    stage_times="$VORL_LOGS/.stage-times.$$"
    : >"$stage_counts"
    : >"$stage_times"
}
stage_records_end() {
    [ -z "$stage_counts" ] || rm -f "$stage_counts" "$stage_times"
}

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
# build/logs/NAME.log and prints one line when it ends: the name, ctest's
# counts when the command ran ctest, and the time. A failing stage prints
# the failed tests or the end of its log, names the log and returns 1.
stage() {
    local name=$1
    shift
    local log="$VORL_LOGS/${name// /-}.log" start=$SECONDS status=0
    mkdir -p "$VORL_LOGS"
    "$@" >"$log" 2>&1 || status=$?
    local counts passed=0 failed=0
    counts=$(ctest_counts "$log")
    if [ -n "$counts" ]; then
        set -- $counts
        passed=$1
        failed=$2
        [ -z "$stage_counts" ] || echo "$passed $failed" >>"$stage_counts"
    fi
    local what="done"
    [ -z "$counts" ] || what="$passed passed, $failed failed"
    [ -z "$stage_times" ] || printf '  %-28s %s\n' "$name" "$(took_since "$start")" >>"$stage_times"
    if [ "$status" = 0 ]; then
        printf '%-28s %s\n' "$name" "$what, $(took_since "$start")"
        return 0
    fi
    # One write, so that a stage beside it cannot cut into the report.
    local report
    report=$(
        printf '%-28s %s\n' "$name" "FAILED${counts:+ ($what)} after $(took_since "$start")"
        if grep -q "The following tests FAILED" "$log"; then
            sed -n '/The following tests FAILED/,$p' "$log" | grep -v "^Errors while running" || true
        else
            tail -n 25 "$log"
        fi
        echo "the whole output is in $log"
    )
    printf '%s\n' "$report"
    return 1
}

# ctest's counts over all stages so far: "PASSED FAILED".
stage_totals() {
    [ -n "$stage_counts" ] || { echo "0 0"; return; }
    awk '{p += $1; f += $2} END {print p + 0, f + 0}' "$stage_counts" 2>/dev/null || echo "0 0"
}

# The time each stage took, one line each.
stage_summary() {
    [ -n "$stage_times" ] && [ -s "$stage_times" ] || return 0
    echo "the stages took:"
    cat "$stage_times"
}
