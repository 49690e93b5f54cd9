#!/usr/bin/env bash
# The command scripts' stages, with fake stages in place of the build and
# the tests: a run that a failed stage or a signal stops says so in its
# closing lines and names every stage it cut short or never ran, and
# leaves no process of its stages behind; a long stage says how far it
# is now and then; the install's progress reads what apt says it does.
set -u
scripts="$(cd "${2:-$(dirname "$0")/..}/../scripts" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A runner built as the test command is: a first chain, then the other
# chains side by side, each argument one chain of "NAME:KIND" stages, the
# plan all of them in order. KIND ok passes, fail fails, block waits until
# it is killed, build shows a build's progress and waits for $top/go.
cat >"$work/runner.sh" <<'RUNNER'
set -eu
top=$1
shift
. "$SCRIPTS/stage.sh"
finish() {
    local status=$?
    stage_closing "$status"
    echo "closed"
    stage_records_end
}
stage_records_begin
stage_trap_signals
trap finish EXIT
for chain in "$@"; do
    for step in $chain; do stage_plan+=("${step%%:*}"); done
done
ok() { echo "fine"; }
fail() { echo "broken"; return 1; }
block() {
    echo "$BASHPID" >>"$top/blocked"
    while :; do sleep 0.2; done
}
build() {
    echo "[ 42%] Building CXX object a.o"
    while [ ! -e "$top/go" ]; do sleep 0.2; done
}
run_chain() {
    local step
    for step in $1; do stage "${step%%:*}" "${step#*:}" || return 1; done
}
stage_chain run_chain "$1"
stage_wait_chains || exit 1
shift
for chain in "$@"; do stage_chain run_chain "$chain"; done
stage_wait_chains || exit 1
RUNNER
export SCRIPTS="$scripts"

# Processes of a run still alive, after giving a stopped run's processes
# ten seconds to go: every process of a run carries the mark $1 in its
# environment.
leftovers() {
    local tries=0 found
    while :; do
        found=$(grep -lzx "STAGES_TEST_MARK=$1" /proc/[0-9]*/environ 2>/dev/null |
            sed 's|/proc/\([0-9]*\)/environ|\1|' | tr '\n' ' ')
        [ -n "$found" ] && [ "$tries" -lt 20 ] || break
        sleep 0.5
        tries=$((tries + 1))
    done
    echo "$found"
}

# run SIGNAL TOP CHAIN...: starts a run in a process group of its own (so
# that SIGINT reaches it as from a terminal); with a signal, sends it once
# every blocking stage has started (so a case whose every chain ends in a
# blocking stage has one outcome). Its output is in $TOP/out.
run() {
    local signal=$1 top=$2
    shift 2
    mkdir -p "$top"
    set -m
    STAGES_TEST_MARK="$top" bash "$work/runner.sh" "$top" "$@" >"$top/out" 2>&1 &
    local runner=$!
    set +m
    if [ "$signal" != - ]; then
        local blocks tries=0
        blocks=$(echo "$@" | grep -o ':block' | wc -l)
        while [ "$(cat "$top/blocked" 2>/dev/null | wc -l)" -lt "$blocks" ] && [ "$tries" -lt 600 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill -s "$signal" "$runner"
    fi
    wait "$runner"
}

echo "-- the closing lines of a run that passes, fails or is stopped"
number=0
while IFS='|' read -r signal code first chain_a chain_b stopped cut skipped; do
    number=$((number + 1))
    top="$work/case$number"
    what="[$signal $first | $chain_a | $chain_b]"
    run "$signal" "$top" "$first" "$chain_a" "$chain_b"
    got=$?
    out="$top/out"
    [ "$got" = "$code" ] || fail "$what: exit status $got, wanted $code: $(cat "$out")"
    grep -qx "closed" "$out" || fail "$what: the closing lines did not run: $(cat "$out")"
    for pair in "stopped:$stopped" "cut short:$cut" "not run:$skipped"; do
        label=${pair%%:*}
        wanted=${pair#*:}
        if [ -z "$wanted" ]; then
            if grep -q "^$label:" "$out"; then fail "$what: $(grep "^$label:" "$out")"; fi
        else
            grep -qxF "$label: $wanted" "$out" ||
                fail "$what: wanted \"$label: $wanted\", got: $(grep -E '^(stopped|cut short|not run):' "$out")"
        fi
    done
    left=$(leftovers "$top")
    [ -z "$left" ] || fail "$what: processes left behind: $left"
done <<'CASES'
-|0|first:ok|a1:ok a2:ok|b1:ok|||
-|1|first:ok|a1:ok a2:fail a3:ok|b1:ok b2:ok|a2 failed||a3
-|1|first:ok|a1:fail a2:ok|b1:fail b2:ok|a1, b1 failed||a2, b2
-|1|first:fail|a1:ok|b1:ok|first failed||a1, b1
TERM|143|first:ok|a1:block a2:ok|b1:ok b2:block|SIGTERM|a1, b2|a2
INT|130|first:block|a1:ok|b1:ok|SIGINT|first|a1, b1
HUP|129|first:ok|a1:block|b1:block b2:ok|SIGHUP|a1, b1|b2
CASES
# A failed stage's chain stops, the other goes on to its end.
grep -q "^b2 .*done" "$work/case2/out" || fail "a failed stage stopped the chain beside it: $(cat "$work/case2/out")"

# go_after_line PID TOP PATTERN: once a line of $TOP/out matches (or
# after a minute), lets the waiting process go on ($TOP/go) and returns
# its exit status.
go_after_line() {
    local tries=0
    until grep -q "$3" "$2/out" || [ "$tries" -ge 600 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    touch "$2/go"
    wait "$1"
}

echo "-- a long stage says how far it is"
top="$work/progress"
mkdir -p "$top"
VORL_PROGRESS_SECONDS=1 bash "$work/runner.sh" "$top" "building:build" >"$top/out" 2>&1 &
go_after_line $! "$top" "^  building: built 42% ([0-9]* s so far)$" || fail "the building stage failed: $(cat "$top/out")"
grep -q "^  building: built 42% ([0-9]* s so far)$" "$top/out" ||
    fail "no progress line from a long stage: $(cat "$top/out")"

# check_cases FUNCTION: each line "TEXT|WANTED" of the input is a case:
# TEXT, printf-escaped, into a file, and FUNCTION of that file must print
# WANTED.
check_cases() {
    local function=$1 text wanted got number=0
    while IFS='|' read -r text wanted; do
        number=$((number + 1))
        printf -- "$text" >"$work/$function.$number"
        got=$("$function" "$work/$function.$number")
        [ "$got" = "$wanted" ] || fail "$function of \"$text\": \"$got\", wanted \"$wanted\""
    done
}

# How far a stage is, from the last sign of it in its log.
top=$work
. "$scripts/stage.sh"
check_cases stage_progress <<'CASES'
-- Configuring done\n[  7%%] Building CXX object a.o\n[ 42%%] Building CXX object b.o\n|built 42%
[12/345] Building CXX object a.o\n|12 of 345 compiled
    Start  3: x\n  1/187 Test   #2: y ..   Passed\n 13/187 Test  #13: x ..   Passed\n    Start 14: z\n|13 of 187 tests done
[100%%] Built target vorl\n    Start  1: x\n  1/5 Test   #1: x ..   Passed\n|1 of 5 tests done
web version unchanged\n  web build: built 7%% (1 min 2 s so far)\n|web build: built 7%
[ 50%%] Building\n  page tests: 3 of 9 tests done (40 s so far)\n|page tests: 3 of 9 tests done
no sign of progress\n|
|
CASES

echo "-- the install's progress, from apt's status channel"
. "$scripts/packages.sh"
check_cases apt_progress <<'CASES'
dlstatus:1:0.2:Retrieving file 1 of 481\ndlstatus:12:35.7:Retrieving file 12 of 481\n|fetching, 35%: Retrieving file 12 of 481
dlstatus:481:100:Retrieving file 481 of 481\npmstatus:libfoo:amd64:63.1:Unpacking libfoo (amd64)\n|installing, 63%: Unpacking libfoo (amd64)
pmstatus:dpkg-exec:0:Running dpkg\n|installing, 0%: Running dpkg
pmstatus:bar:12:Setting up bar: with a colon\n|installing, 12%: Setting up bar: with a colon
|
CASES

# An install as the commands run it, with apt, dpkg-query and sudo
# stand-ins first on the PATH and no ps: its first lines count the
# packages upgraded too, and its progress line reads what apt says on its
# status channel while it works.
fake="$work/fake"
mkdir -p "$fake"
cat >"$fake/apt-get" <<'APT'
#!/bin/sh
case "$*" in
*--assume-no*)
    echo "3 upgraded, 5 newly installed, 0 to remove and 0 not upgraded."
    echo "Need to get 12.3 MB of archives."
    exit 1
    ;;
*" install "*)
    echo "pmstatus:libfoo:amd64:50:Unpacking libfoo (amd64)" >&3
    while [ ! -e "$FAKE_APT_GO" ]; do sleep 0.2; done
    echo "Setting up libfoo (1.0) ..."
    ;;
esac
exit 0
APT
printf '#!/bin/sh
exit 1
' >"$fake/dpkg-query"
printf '#!/bin/sh
exec "$@"
' >"$fake/sudo"
printf '#!/bin/sh
echo "no ps here" >&2
exit 1
' >"$fake/ps"
chmod +x "$fake"/*
top="$work/install"
mkdir -p "$top"
FAKE_APT_GO="$top/go" PATH="$fake:$PATH" VORL_PROGRESS_SECONDS=1 \
    bash -c 'top=$2; . "$1/packages.sh"; vorl_install_packages "testing" libfoo' install "$scripts" "$top" \
    >"$top/out" 2>&1 &
go_after_line $! "$top" "^  installing, 50%: Unpacking libfoo (amd64)$" || fail "the install failed: $(cat "$top/out")"
grep -qx "  8 packages (3 of them upgraded), 12.3 MB to fetch; apt's output is in $top/build/logs/apt-install.log" "$top/out" ||
    fail "the install's first lines do not count the upgrades: $(cat "$top/out")"
grep -qx "  installing, 50%: Unpacking libfoo (amd64)" "$top/out" ||
    fail "no progress line from apt's status channel: $(cat "$top/out")"
grep -q "^Setting up libfoo" "$top/build/logs/apt-install.log" || fail "apt's output is not in its log"

if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "passed"
