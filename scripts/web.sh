#!/usr/bin/env bash
# The web version: installs what is missing, builds it with emscripten into
# build-web/, and serves or tests it.
#   bash scripts/web.sh [serve] [PORT]   builds, then serves the page on
#                                        127.0.0.1 (port 8000)
#   bash scripts/web.sh build            builds only
#   bash scripts/web.sh test             builds, then runs the web tests
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
# A port alone means serving on it.
case "${1:-}" in
[0-9]*) set -- serve "$1" ;;
esac
command=${1:-serve}

# Debian's emscripten runs on Debian's node modules, whatever node is first
# on the PATH.
export NODE_PATH=/usr/share/nodejs
# emcc compiles through ccache as the native builds do.
if command -v ccache >/dev/null; then export EM_COMPILER_WRAPPER=ccache; fi
# Python's bytecode stays out of the source tree.
export PYTHONDONTWRITEBYTECODE=1
. "$top/scripts/stage.sh"
jobs=$(nproc)

# A digest of everything the web build reads: the sources and build
# files (not the tests, fuzz targets, benchmarks or docs) and emcc's
# version. The same digest as the last build's means nothing to do.
web_inputs() {
    (
        cd "$top"
        if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
            git ls-files -co --exclude-standard
        else
            find . -type f -not -path './build*' | sed 's|^\./||'
        fi | grep -Ev '^(tests|fuzz|bench|docs)/|^README|^LICENSE|^\.git' | LC_ALL=C sort |
            while read -r file; do [ ! -f "$file" ] || printf '%s\0' "$file"; done | xargs -0 -r sha256sum
        dpkg-query -W emscripten 2>/dev/null || true
    ) | sha256sum | cut -c1-16
}

web_compile() {
    # zlib, libpng and giflib for the picture writers, from Debian's sources.
    bash "$top/scripts/web_libraries.sh" "$top/build-web" &&
        emcmake cmake -S "$top" -B "$top/build-web" -DVORL_WINDOW=OFF -DCMAKE_BUILD_TYPE=Release \
            -DVORL_WEB_LIBRARIES="$top/build-web/src" &&
        cmake --build "$top/build-web" -j"$jobs"
}

web_icons() {
    # The program's icon at the sizes the manifest names, by the native
    # icon tool.
    cmake -S "$top" -B "$top/build-web/native" -DVORL_WINDOW=OFF -DVORL_TESTS=OFF &&
        cmake --build "$top/build-web/native" --target vorl-icon-png -j"$jobs" || return 1
    local size
    for size in 192 512; do
        "$top/build-web/native/share/vorl-icon-png" "$size" "$top/build-web/icon-$size.png" || return 1
    done
    # The service worker takes its version from what it keeps.
    # The page's modules: its vorl_*.js but the worker and the program's library.
    local version modules
    modules=$(cd "$top/web" && ls vorl_*.js | grep -v -e '^vorl_sw.js$' -e '^vorl_library.js$')
    version=$(cd "$top/build-web" && cat index.html vorl_page.css $modules vorl.js vorl.wasm \
        manifest.webmanifest icon-192.png icon-512.png | sha256sum | cut -c1-16)
    sed "s/@VORL_WEB_VERSION@/$version/" "$top/web/vorl_sw.js" >"$top/build-web/vorl_sw.js"
}

# One line per stage, each stage's output in build/logs/; skipped whole
# when nothing the build reads changed since the last build.
build() {
    vorl_install_packages "the web build" $VORL_WEB_PACKAGES || exit 1
    local inputs stamp="$top/build-web/inputs.digest"
    inputs=$(web_inputs)
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$inputs" ] && [ -f "$top/build-web/vorl_sw.js" ]; then
        echo "web version unchanged since its last build"
        return 0
    fi
    rm -f "$stamp"
    stage "web build" web_compile || exit 1
    stage "web icons" web_icons || exit 1
    echo "$inputs" >"$stamp"
}

# The page tests, a few at a time, as pages of one browser (each test in
# a context of its own, as fresh as a new profile), with its output in
# build/logs/web/; the speed test after them, alone in a browser of its
# own, as it measures the page's processor time.
page_test() {
    local name=$1
    shift
    bash "$top/tests/e2e/lib/closing_line.sh" /usr/bin/python3 "$top/tests/web/$name.py" "$@" \
        >"$VORL_LOGS/web/$name.log" 2>&1 ||
        echo "$name" >>"$VORL_LOGS/web/failed"
}
page_tests() {
    local native=$1 web="$top/build-web" logs="$VORL_LOGS/web" running=0
    rm -rf "$logs"
    mkdir -p "$logs"
    local port_file="$logs/browser.port" holder waited=0
    /usr/bin/python3 "$top/tests/web/cdp.py" hold "$port_file" >"$logs/browser.out" 2>&1 &
    holder=$!
    until [ -s "$port_file" ]; do
        if ! kill -0 "$holder" 2>/dev/null || [ "$waited" -ge 600 ]; then
            echo "the shared browser did not start: $(cat "$logs/browser.out")"
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    export VORL_BROWSER_PORT
    VORL_BROWSER_PORT=$(cat "$port_file")
    # Before each start: wait for a place.
    place() {
        if [ "$running" -ge $((jobs + 1)) ]; then
            wait -n || true
            running=$((running - 1))
        fi
        running=$((running + 1))
    }
    local started_tests=""
    start_test() {
        place
        page_test "$@" &
        started_tests="$started_tests $!"
    }
    start_test page_visit "$web" "$native" "$top/tests/fixtures/vorl_sim"
    start_test page_store "$web"
    start_test page_close "$web"
    start_test page_shelf "$web"
    start_test page_tabs "$web"
    start_test page_touch "$web"
    start_test page_strip "$web"
    start_test page_scale "$web"
    start_test page_keys "$web"
    start_test page_access "$web"
    start_test page_open "$web" "$native"
    start_test page_offline "$web"
    start_test page_pictures "$web" "$native"
    start_test page_share "$web" "$native"
    start_test page_build_link "$web" "$native"
    start_test page_help "$web"
    wait $started_tests
    kill "$holder" 2>/dev/null || true
    wait "$holder" 2>/dev/null || true
    unset VORL_BROWSER_PORT
    page_test page_speed "$web"
    local name
    for name in $(cd "$logs" && ls -- *.log | sed 's/\.log$//'); do
        echo "== $name"
        cat "$logs/$name.log"
    done
    if [ -f "$logs/failed" ]; then
        echo "failed: $(tr '\n' ' ' <"$logs/failed")(their output is in $logs/)"
        return 1
    fi
}

case "$command" in
build)
    build
    echo "the page: $top/build-web/index.html"
    ;;
serve)
    build
    port=${2:-8000}
    echo "Vorl in the browser: http://127.0.0.1:$port/"
    exec python3 "$top/scripts/web_serve.py" "$top/build-web" "$port"
    ;;
test)
    vorl_install_packages "the web tests" $VORL_WEB_PACKAGES $VORL_WEB_TEST_PACKAGES \
        $VORL_BUILD_PACKAGES || exit 1
    build
    # The native vorl-sim, to compare the wasm step with: the test
    # command's build when there is one (it has just made it), otherwise
    # the run command's, which needs no GoogleTest.
    native="$top/build-run"
    cmake_args="-DVORL_TESTS=OFF"
    if [ -f "$top/build/CMakeCache.txt" ]; then
        native="$top/build"
        cmake_args=""
    fi
    native_sim() { cmake -S "$top" -B "$native" $cmake_args && cmake --build "$native" -j"$jobs" --target vorl-sim; }
    stage "native vorl-sim" native_sim || exit 1
    stage "vorl-sim.js against vorl-sim" bash "$top/tests/web/sim_identity.sh" "$native/vorl-sim" \
        "$top/build-web/vorl-sim.js" "$top/tests/fixtures/vorl_sim" || exit 1
    stage "page tests" page_tests "$native/vorl-sim" || exit 1
    ;;
*)
    echo "usage: bash scripts/web.sh [build | [serve] [PORT] | test]" >&2
    exit 2
    ;;
esac
