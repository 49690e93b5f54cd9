# Running a script's work in stages: one short line per stage with its
# time, a progress line now and then while it runs, the output kept in a
# log file per stage, ctest's counts summed for the closing line, and
# chains of stages side by side whose stop the closing lines explain.
# Sourced by run.sh, test.sh and web.sh after setting top.

VORL_LOGS="$top/build/logs"
# Each stage's counts and time, in files named after this shell (a
# subshell keeps the name, another script has its own), so that stages
# run side by side in subshells count too: the closing line and table
# read them. Kept only after stage_records_begin; stage_records_end
# removes them.
stage_counts=""
stage_times=""
stage_events=""
stage_records_begin() {
    mkdir -p "$VORL_LOGS"
    stage_counts="$VORL_LOGS/.stage-counts.$$"
    stage_times="$VORL_LOGS/.stage-times.$$"
    stage_events="$VORL_LOGS/.stage-events.$$"
    : >"$stage_counts"
    : >"$stage_times"
    : >"$stage_events"
}
stage_records_end() {
    [ -z "$stage_counts" ] || rm -f "$stage_counts" "$stage_times" "$stage_events"
}

# The stages a run means to go through, in order, so that its closing
# lines can name those a stop left out; set once by the script.
stage_plan=()
# Why the run stopped early, for its closing lines: a signal's name; a
# failed stage is read from the records instead.
stage_stop_reason=""

# A progress line every VORL_PROGRESS_SECONDS (30) while a stage runs.
stage_progress_seconds=${VORL_PROGRESS_SECONDS:-30}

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

# stage_progress LOG: how far a stage is, from the last sign of it in its
# log: a build's "[ 42%]" or "[12/345]", ctest's "12/187 Test #12: ...",
# or the progress line of a stage within it; nothing when there is none.
stage_progress() {
    awk '
        /^\[ *[0-9]+%\]/ { match($0, /[0-9]+%/); last = "built " substr($0, RSTART, RLENGTH); next }
        /^\[[0-9]+\/[0-9]+\]/ { n = $1; gsub(/[][]/, "", n); split(n, a, "/"); last = a[1] " of " a[2] " compiled"; next }
        /^ *[0-9]+\/[0-9]+ Test +#/ { split($1, a, "/"); last = a[1] " of " a[2] " tests done"; next }
        /^  .* so far\)$/ { line = $0; sub(/^  /, "", line); sub(/ \([^(]* so far\)$/, "", line); last = line }
        END { if (last != "") print last }
    ' "$1" 2>/dev/null || true
}

# While a stage runs: a line now and then with how far it is, so that a
# long stage is never silent for long. Checks once a second, so that it
# ends soon after it is killed, or after the shell that started it.
stage_ticker() {
    local name=$1 log=$2 start=$3 owner=$4 next=$((SECONDS + stage_progress_seconds)) what
    while sleep 1 && kill -0 "$owner" 2>/dev/null; do
        [ "$SECONDS" -ge "$next" ] || continue
        next=$((SECONDS + stage_progress_seconds))
        what=$(stage_progress "$log")
        printf '  %s: %s(%s so far)\n' "$name" "${what:+$what }" "$(took_since "$start")"
    done
}

stage_event() {
    [ -z "$stage_events" ] || echo "$1" >>"$stage_events"
}

# stage NAME COMMAND...: runs the command with its output in
# build/logs/NAME.log and prints one line when it ends: the name, ctest's
# counts when the command ran ctest, and the time; progress lines while
# it runs. A failing stage prints the failed tests or the end of its log,
# names the log and returns 1.
stage() {
    local name=$1
    shift
    local log="$VORL_LOGS/${name// /-}.log" start=$SECONDS status=0
    mkdir -p "$VORL_LOGS"
    : >"$log"
    stage_event "started $name"
    stage_ticker "$name" "$log" "$start" "$BASHPID" &
    local ticker=$!
    "$@" >"$log" 2>&1 || status=$?
    kill "$ticker" 2>/dev/null || true
    wait "$ticker" 2>/dev/null || true
    stage_event "ended $name"
    [ "$status" = 0 ] || stage_event "failed $name"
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

# Chains of stages, each a command (usually a function calling stage) in
# a process group of its own, so that a stopped run ends the whole of
# each, and so that the script waits on them where a signal reaches it at
# once. stage_chain COMMAND... starts one; stage_wait_chains waits for all
# and returns 1 when one failed; stage_stop_chains ends them.
stage_chains=""
stage_chain() {
    set -m
    # Without job control inside, so that the chain's own background
    # processes stay in its group.
    {
        set +m
        "$@"
    } &
    stage_chains="$stage_chains $!"
    set +m
}
stage_wait_chains() {
    local chain status=0
    for chain in $stage_chains; do
        wait "$chain" || status=1
    done
    stage_chains=""
    return "$status"
}
stage_stop_chains() {
    local chain
    for chain in $stage_chains; do
        kill -- "-$chain" 2>/dev/null || true
    done
    stage_chains=""
}

# A stop by one of these signals ends the run through its EXIT trap,
# which the script sets to a function calling stage_closing.
stage_trap_signals() {
    trap 'stage_stop_reason=SIGTERM; exit 143' TERM
    trap 'stage_stop_reason=SIGINT; exit 130' INT
    trap 'stage_stop_reason=SIGHUP; exit 129' HUP
}

# stage_closing STATUS: the closing lines before the counts: each stage's
# time, and for a run that stopped early (a signal, a failed stage or
# STATUS not 0) why, which stages it cut short and which never ran.
stage_closing() {
    local status=$1
    stage_stop_chains
    stage_summary
    local failed=() cut=() skipped=() name
    if [ -n "$stage_events" ] && [ -f "$stage_events" ]; then
        for name in "${stage_plan[@]}"; do
            if grep -qxF "failed $name" "$stage_events"; then
                failed+=("$name")
            elif ! grep -qxF "started $name" "$stage_events"; then
                skipped+=("$name")
            elif ! grep -qxF "ended $name" "$stage_events"; then
                cut+=("$name")
            fi
        done
    fi
    [ "$status" != 0 ] || [ -n "$stage_stop_reason" ] || [ ${#failed[@]} != 0 ] || return 0
    if [ -n "$stage_stop_reason" ]; then
        echo "stopped: $stage_stop_reason"
    elif [ ${#failed[@]} != 0 ]; then
        echo "stopped: $(stage_list "${failed[@]}") failed"
    else
        echo "stopped: exit status $status"
    fi
    [ ${#cut[@]} = 0 ] || echo "cut short: $(stage_list "${cut[@]}")"
    [ ${#skipped[@]} = 0 ] || echo "not run: $(stage_list "${skipped[@]}")"
}

# The names, as "a, b, c".
stage_list() {
    local IFS=,
    local joined="$*"
    echo "${joined//,/, }"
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
