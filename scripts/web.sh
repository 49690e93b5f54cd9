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

build() {
    vorl_install_packages "the web build" $VORL_WEB_PACKAGES || exit 1
    # zlib, libpng and giflib for the picture writers, from Debian's sources.
    bash "$top/scripts/web_libraries.sh" "$top/build-web"
    emcmake cmake -S "$top" -B "$top/build-web" -DVORL_WINDOW=OFF -DCMAKE_BUILD_TYPE=Release \
        -DVORL_WEB_LIBRARIES="$top/build-web/src" >/dev/null
    cmake --build "$top/build-web" -j"$(nproc)"
    # The program's icon at the sizes the manifest names, by the native
    # icon tool.
    cmake -S "$top" -B "$top/build-web/native" -DVORL_WINDOW=OFF -DVORL_TESTS=OFF >/dev/null
    cmake --build "$top/build-web/native" --target vorl-icon-png -j"$(nproc)"
    for size in 192 512; do
        "$top/build-web/native/share/vorl-icon-png" "$size" "$top/build-web/icon-$size.png"
    done
    # The service worker takes its version from what it keeps.
    version=$(cd "$top/build-web" && cat index.html vorl_page.css vorl_store.js vorl_tabs.js vorl_kept.js vorl_open.js vorl_page.js vorl.js vorl.wasm \
        manifest.webmanifest icon-192.png icon-512.png | sha256sum | cut -c1-16)
    sed "s/@VORL_WEB_VERSION@/$version/" "$top/web/vorl_sw.js" >"$top/build-web/vorl_sw.js"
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
    cmake -S "$top" -B "$native" $cmake_args >/dev/null
    cmake --build "$native" -j"$(nproc)" --target vorl-sim
    bash "$top/tests/web/sim_identity.sh" "$native/vorl-sim" "$top/build-web/vorl-sim.js" "$top/tests/fixtures/vorl_sim"
    /usr/bin/python3 "$top/tests/web/page_visit.py" "$top/build-web" "$native/vorl-sim" "$top/tests/fixtures/vorl_sim"
    /usr/bin/python3 "$top/tests/web/page_store.py" "$top/build-web"
    /usr/bin/python3 "$top/tests/web/page_tabs.py" "$top/build-web"
    /usr/bin/python3 "$top/tests/web/page_touch.py" "$top/build-web"
    /usr/bin/python3 "$top/tests/web/page_scale.py" "$top/build-web"
    /usr/bin/python3 "$top/tests/web/page_speed.py" "$top/build-web"
    /usr/bin/python3 "$top/tests/web/page_keys.py" "$top/build-web"
    /usr/bin/python3 "$top/tests/web/page_open.py" "$top/build-web" "$native/vorl-sim"
    /usr/bin/python3 "$top/tests/web/page_offline.py" "$top/build-web"
    /usr/bin/python3 "$top/tests/web/page_pictures.py" "$top/build-web" "$native/vorl-sim"
    ;;
*)
    echo "usage: bash scripts/web.sh [build | [serve] [PORT] | test]" >&2
    exit 2
    ;;
esac
