#!/usr/bin/env bash
# Installs what building and running needs, builds vorl and vorl-sim
# (build/vorl, build/vorl-sim) and starts Vorl in the current folder
# (where it reads init.txt, bg.raw, bg.pal and keeps Default.vorl).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
. "$top/scripts/stage.sh"
vorl_install_packages "building and running Vorl" $VORL_BUILD_PACKAGES || exit 1

build() {
    cmake -S "$top" -B "$top/build" -DVORL_TESTS=OFF &&
        cmake --build "$top/build" -j"$(nproc)" --target vorl vorl-sim
}
stage "build vorl and vorl-sim" build || exit 1
echo "starting build/vorl in $(pwd)"
exec "$top/build/vorl" "$@"
