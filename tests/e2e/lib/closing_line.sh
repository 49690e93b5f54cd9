#!/usr/bin/env bash
# Runs one test script, an end-to-end script or a page test, as its test:
# bash closing_line.sh COMMAND... (bash SCRIPT ARGUMENTS, python3 TEST
# ARGUMENTS). The test passes only when it ends with status 0 and the
# last line it wrote to standard output is "passed", which each script
# writes as its very last act (the page tests' cdp.main, after the test's
# run): a script that ends early with 0 (an exit in a helper, a shell
# that stopped for a reason of its own) has not done its work and fails.
# Status 77 (nothing to test here, skipped) passes through as it is. The
# script's output reaches the caller as it comes.
script=${2:-$1}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# Standard output through tee, kept to read its last line; standard error
# straight through.
"$@" | tee "$out"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || exit "$status"
last=$(tail -n 1 "$out")
if [ "$last" != passed ]; then
    echo "closing_line.sh: $(basename "$script") ended with 0 before its closing line \"passed\" (its last line: \"$last\"): it stopped before its last check"
    exit 1
fi
