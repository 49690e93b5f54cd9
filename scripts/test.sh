#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit
# and end-to-end tests, the tests in a real X server, the same again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for
# a short while (FUZZ_SECONDS, default 20), and the web version in
# headless Chromium. Compiles go through ccache, so that building again
# after a change or in a fresh folder is quick. One line per stage, and
# while a long one runs a line every half minute with how far it is; each
# stage's output is kept in build/logs/. A table of the stages' times
# closes the run, and for a run stopped early (a failed stage, a signal)
# why, and which stages it cut short or never ran.
#   bash scripts/test.sh          every test
#   bash scripts/test.sh --busy   the window and page tests only, with a
#                                 CPU hog on every core beside them
#                                 (stress-ng), and no second try: they
#                                 must pass on a loaded machine (also
#                                 VORL_BUSY=1)
#   bash scripts/test.sh --quick  the build and the headless tests only,
#                                 for the loop of a change: about a minute
#                                 once built; every test runs before a
#                                 change lands
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
busy=${VORL_BUSY:-0}
quick=0
case "${1:-}" in
--busy) busy=1 ;;
--quick) quick=1 ;;
"") ;;
*)
    echo "usage: bash scripts/test.sh [--busy | --quick]" >&2
    exit 2
    ;;
esac
. "$top/scripts/packages.sh"
. "$top/scripts/stage.sh"
vorl_install_packages "testing Vorl" $VORL_BUILD_PACKAGES $VORL_TEST_PACKAGES || exit 1
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-20}
started=$SECONDS
# Python's bytecode stays out of the source tree.
export PYTHONDONTWRITEBYTECODE=1
if [ "$busy" = 1 ]; then
    echo "running the window and page tests beside a CPU hog on each of the $jobs cores; logs in build/logs/"
elif [ "$quick" = 1 ]; then
    echo "running the headless tests only (no window, page, sanitizer or fuzz tests); logs in build/logs/"
else
    echo "running every test: about 7 minutes on two quiet cores with the packages installed and every object in the compiler cache, about 14 from a fresh clone; about 25 with an empty cache; installing the packages on a fresh Debian 12 comes before, about 18 minutes; logs in build/logs/"
fi

# The closing lines, after the last stage, the first that failed or a
# signal: each stage's time, what a stop left out, and the counts.
finish() {
    local status=$?
    stop_hog
    stage_closing "$status"
    local totals
    totals=$(stage_totals)
    echo "${totals% *} passed, ${totals#* } failed${fuzz_targets:+ (and $fuzz_targets fuzz targets without a crash)}, in $(took_since "$started")"
    stage_records_end
}
fuzz_targets=""
hog=""
stage_records_begin
stage_trap_signals
trap finish EXIT

# The CPU hog of --busy: a worker per core, until stop_hog.
start_hog() {
    [ "$busy" = 1 ] || return 0
    stress-ng --cpu "$jobs" --quiet &
    hog=$!
}
stop_hog() {
    [ -n "$hog" ] || return 0
    kill "$hog" 2>/dev/null || true
    wait "$hog" 2>/dev/null || true
    hog=""
}

# cmake configure and build, in folder $1 with the options after it.
build() {
    local folder=$1
    shift
    cmake -S "$top" -B "$folder" "$@" && cmake --build "$folder" -j"$jobs"
}
in_folder() { (cd "$1" && shift && "$@"); }
# Every test that needs no X server, each in a process of its own.
headless_tests() { in_folder "$top/build" ctest --output-on-failure -j"$jobs" -LE x11; }

# Every stage runs in a chain, where a signal reaches the script at once
# and ends the chain's whole process group.
build_stage() { stage "build" build "$top/build" -DVORL_TESTS=ON; }
if [ "$quick" = 1 ]; then
    stage_plan=("build" "tests")
    stage_chain build_stage
    stage_wait_chains || exit 1
    stage_chain stage "tests" headless_tests
    stage_wait_chains || exit 1
    exit 0
fi
if [ "$busy" = 1 ]; then
    stage_plan=("build" "tests in a real X server" "web version in Chromium")
    stage_chain build_stage
    stage_wait_chains || exit 1
    start_hog
    # The tests' waits on a loaded machine: longer deadlines, the same states.
    export VORL_TIME_FACTOR=${VORL_TIME_FACTOR:-3}
    busy_chain() {
        stage "tests in a real X server" in_folder "$top/build" \
            ctest --output-on-failure -L x11 -j$((jobs * 2)) || return 1
        stage "web version in Chromium" bash "$top/scripts/web.sh" test
    }
    stage_chain busy_chain
    stage_wait_chains || exit 1
    exit 0
fi
stage_plan=("build" "tests in a real X server" "web version in Chromium" "tests" "build with sanitizers"
    "tests with sanitizers" "fuzz targets")
stage_chain build_stage
stage_wait_chains || exit 1

# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer for
# the tests and the fuzz targets alike. The window program is left out:
# its tests need a real X server, which this stage does not run.
sanitizer_build() {
    CC=clang CXX=clang++ build "$top/build-asan" -DVORL_FUZZ=ON -DVORL_WINDOW=OFF -DVORL_TESTS=ON
}

# The unit tests under the sanitizers as one process per core (each start
# of a sanitized program costs), each a shard of the whole list in an order
# shuffled anew by each run, so that a test that leans on what another left
# behind fails here; the seed in the log runs that order again
# (--gtest_shuffle --gtest_random_seed=SEED). Then the scripts under ctest.
# One line in ctest's words sums them up for the stage's counts.
sanitizer_tests() {
    local out="$top/build-asan/shards" binary="$top/build-asan/tests/vorl_tests"
    local seed=$((RANDOM % 99999 + 1)) shard shards=()
    rm -rf "$out"
    mkdir -p "$out"
    echo "unit tests in $jobs shards, shuffled with seed $seed"
    for shard in $(seq 0 $((jobs - 1))); do
        (cd "$top/build-asan/tests" &&
            GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard timeout 1800 "$binary" --gtest_shuffle \
                --gtest_random_seed="$seed" >"$out/$shard.log" 2>&1 || echo "$shard" >>"$out/failed") &
        shards+=($!)
    done
    wait "${shards[@]}"
    local passed failed=0 scripts_passed=0 scripts_failed=0 status=0
    passed=$(cat "$out"/*.log | sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' | awk '{n += $1} END {print n + 0}')
    if [ -f "$out/failed" ]; then
        status=1
        failed=$(cat "$out"/*.log | sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' | awk '{n += $1} END {print n + 0}')
        [ "$failed" -gt 0 ] || failed=$(wc -l <"$out/failed")
        while read -r shard; do
            echo "shard $shard of $jobs failed (seed $seed); its output:"
            cat "$out/$shard.log"
        done <"$out/failed"
    fi
    local log="$out/scripts.log" counts
    (cd "$top/build-asan" && ctest --output-on-failure -j"$jobs" -LE 'x11|unit') >"$log" 2>&1 || status=1
    cat "$log"
    counts=$(ctest_counts "$log")
    if [ -n "$counts" ]; then
        set -- $counts
        scripts_passed=$1
        scripts_failed=$2
    fi
    failed=$((failed + scripts_failed))
    echo "unit tests: $passed passed; scripts: $scripts_passed passed"
    echo "$failed tests failed out of $((passed + failed + scripts_passed))"
    return "$status"
}

# Runs fuzz target $1 from its corpus, seeds and dictionary for
# fuzz_seconds, with its one line (how many inputs it tried and whether it
# crashed) in build/logs/fuzz_NAME.line; a crashing input is kept in
# build-asan/crashes/.
fuzz() {
    local target=$1 name
    name=$(basename "$target")
    local corpus="$top/build-asan/corpus/$name" seeds="$top/fuzz/seeds/${name#fuzz_}"
    local dict="$top/fuzz/${name#fuzz_}.dict"
    local log="$VORL_LOGS/$name.log" line="$VORL_LOGS/$name.line" crashes="$top/build-asan/crashes/"
    mkdir -p "$corpus" "$crashes"
    [ -d "$seeds" ] || seeds=""
    local options=(-max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=0 -artifact_prefix="$crashes")
    [ ! -f "$dict" ] || options+=(-dict="$dict")
    if "$target" "${options[@]}" "$corpus" $seeds >"$log" 2>&1; then
        local runs seconds
        runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1/p' "$log")
        seconds=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\2/p' "$log")
        printf '  %-26s %s\n' "$name" "${runs:-?} runs in ${seconds:-?} s, no crash" >"$line"
        return 0
    fi
    {
        printf '  %-26s %s\n' "$name" "CRASHED; the input is in $(grep -o "$crashes[^ ]*" "$log" | tail -n 1)"
        grep -m 1 -E "ERROR|SUMMARY" "$log" || true
        echo "  the whole output is in $log"
    } >"$line"
    return 1
}

# Every fuzz target, as many at a time as there are cores; the stage's log
# holds each target's line.
fuzz_all() {
    local target running=0 failed=0 pids=() names=()
    for target in "$top"/build-asan/fuzz/fuzz_*; do
        [ -x "$target" ] || continue
        if [ "$running" -ge "$jobs" ]; then
            wait -n || failed=1
            running=$((running - 1))
        fi
        fuzz "$target" &
        running=$((running + 1))
        names+=("$(basename "$target")")
    done
    while [ "$running" -gt 0 ]; do
        wait -n || failed=1
        running=$((running - 1))
    done
    local name
    for name in "${names[@]}"; do cat "$VORL_LOGS/$name.line"; done
    echo "${#names[@]} fuzz targets"
    return "$failed"
}

# Two chains of stages side by side. The window and page tests mostly
# wait (for an X server, a browser, the program's frames), while the
# headless tests, the sanitizer build, its tests and the fuzz targets
# keep the cores busy; so
# the run takes about as long as the longer chain, and every run tests the
# window and the page on a loaded machine, as --busy does. The X tests
# start an X server of their own each, so they run side by side, more of
# them than cores; a second try keeps a slow start from failing the run
# (--busy runs them without it).
window_chain() {
    stage "tests in a real X server" in_folder "$top/build" \
        ctest --output-on-failure -L x11 -j$((jobs * 2)) --repeat until-pass:2 || return 1
    stage "web version in Chromium" bash "$top/scripts/web.sh" test
}
sanitizer_chain() {
    stage "tests" headless_tests || return 1
    stage "build with sanitizers" sanitizer_build || return 1
    stage "tests with sanitizers" sanitizer_tests || return 1
    local status=0
    stage "fuzz targets" fuzz_all || status=1
    grep -v "fuzz targets$" "$VORL_LOGS/fuzz-targets.log" || true
    return "$status"
}
stage_chain window_chain
stage_chain sanitizer_chain
status=0
stage_wait_chains || status=1
fuzz_targets=$(sed -n 's/^\([0-9]*\) fuzz targets$/\1/p' "$VORL_LOGS/fuzz-targets.log" 2>/dev/null || true)
exit "$status"
