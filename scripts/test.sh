#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit
# and end-to-end tests, the tests in a real X server, the same again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for
# a short while (FUZZ_SECONDS, default 20), and the web version in
# headless Chromium. One line per stage; each
# stage's output is kept in build/logs/.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
. "$top/scripts/stage.sh"
vorl_install_packages "testing Vorl" $VORL_BUILD_PACKAGES $VORL_TEST_PACKAGES || exit 1
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-20}
started=$SECONDS
echo "running every test: about 4 minutes when built before, about 18 on a fresh machine; logs in build/logs/"

# The closing line, after the last stage or the first that failed.
finish() {
    local status=$?
    [ "$status" = 0 ] || echo "stopped: a stage failed"
    echo "$tests_passed passed, $tests_failed failed${fuzz_targets:+ (and $fuzz_targets fuzz targets without a crash)}, in $(took_since "$started")"
}
fuzz_targets=""
trap finish EXIT

# cmake configure and build, in folder $1 with the options after it.
build() {
    local folder=$1
    shift
    cmake -S "$top" -B "$folder" "$@" && cmake --build "$folder" -j"$jobs"
}
in_folder() { (cd "$1" && shift && "$@"); }

stage "build" build "$top/build" -DVORL_TESTS=ON
stage "tests" in_folder "$top/build" ctest --output-on-failure -j"$jobs" -LE x11
# These start an X server and a window manager of their own; a second try
# keeps a slow start of either on a loaded machine from failing the run.
stage "tests in a real X server" in_folder "$top/build" \
    ctest --output-on-failure -L x11 --repeat until-pass:2

stage "build with sanitizers" build "$top/build-asan" -DVORL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
stage "tests with sanitizers" in_folder "$top/build-asan" ctest --output-on-failure -j"$jobs" -LE x11

fuzz_build() {
    CC=clang CXX=clang++ build "$top/build-fuzz" -DVORL_FUZZ=ON -DVORL_WINDOW=OFF
}
stage "build fuzz targets" fuzz_build

# Runs fuzz target $1 from its corpus and seeds for fuzz_seconds and says
# in one line how many inputs it tried and whether it crashed; a crashing
# input is kept in build-fuzz/crashes/.
fuzz() {
    local target=$1 name
    name=$(basename "$target")
    local corpus="$top/build-fuzz/corpus/$name" seeds="$top/fuzz/seeds/${name#fuzz_}"
    local log="$VORL_LOGS/$name.log" crashes="$top/build-fuzz/crashes/"
    mkdir -p "$corpus" "$crashes"
    [ -d "$seeds" ] || seeds=""
    printf '%-28s ' "$name"
    if "$target" -max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=0 \
        -artifact_prefix="$crashes" "$corpus" $seeds >"$log" 2>&1; then
        local runs seconds
        runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1/p' "$log")
        seconds=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\2/p' "$log")
        echo "${runs:-?} runs in ${seconds:-?} s, no crash"
        return 0
    fi
    echo "CRASHED; the input is in $(grep -o "$crashes[^ ]*" "$log" | tail -n 1)"
    grep -m 1 -E "ERROR|SUMMARY" "$log" || true
    echo "the whole output is in $log"
    return 1
}
count=0
for target in "$top"/build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    fuzz "$target"
    count=$((count + 1))
done
fuzz_targets=$count

stage "web version in Chromium" bash "$top/scripts/web.sh" test
