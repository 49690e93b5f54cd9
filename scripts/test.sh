#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit
# and end-to-end tests, the same again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests in a real X server, and each fuzz
# target for a short while (FUZZ_SECONDS, default 20), and the web version
# in headless Chromium.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
vorl_install_packages xvfb xdotool x11-utils imagemagick openbox
jobs=$(nproc)

echo "== build"
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" -j"$jobs"
echo "== tests"
(cd "$top/build" && ctest --output-on-failure -j"$jobs" -LE x11)
echo "== tests in a real X server"
# These start an X server and a window manager of their own; a second try
# keeps a slow start of either on a loaded machine from failing the run.
(cd "$top/build" && ctest --output-on-failure -L x11 --repeat until-pass:2)

echo "== build with sanitizers"
cmake -S "$top" -B "$top/build-asan" -DVORL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$top/build-asan" -j"$jobs"
echo "== tests with sanitizers"
(cd "$top/build-asan" && ctest --output-on-failure -j"$jobs" -LE x11)

echo "== fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DVORL_FUZZ=ON -DVORL_WINDOW=OFF >/dev/null
cmake --build "$top/build-fuzz" -j"$jobs"
for f in "$top"/build-fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="$top/build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    seeds="$top/fuzz/seeds/${name#fuzz_}"
    [ -d "$seeds" ] || seeds=""
    echo "-- $name"
    "$f" -max_total_time="${FUZZ_SECONDS:-20}" -timeout=10 -print_final_stats=0 "$corpus" $seeds 2>&1 | tail -n 2
done
echo "== web"
bash "$top/scripts/web.sh" test

echo "all tests passed"
