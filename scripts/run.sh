#!/usr/bin/env bash
# Installs what building and running needs, builds vorl and vorl-sim
# (build-run/vorl, build-run/vorl-sim, with what installing them takes)
# and starts Vorl in the current folder (where it reads init.txt, bg.raw,
# bg.pal and keeps Default.vorl). Arguments go to vorl.
# The build folder is its own, without the tests, so that it never leaves
# the test command's build/ configured without them.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
. "$top/scripts/stage.sh"
vorl_install_packages "building and running Vorl" $VORL_BUILD_PACKAGES || exit 1

build() {
    cmake -S "$top" -B "$top/build-run" -DVORL_TESTS=OFF &&
        cmake --build "$top/build-run" -j"$(nproc)"
}
# For --version and --help what vorl prints is all there is, unless the
# build fails; otherwise one line for the build and one for the start.
case "${1:-}" in
--version | --help)
    stage "build vorl and vorl-sim" build >/dev/null ||
        { echo "building vorl failed; the whole output is in $VORL_LOGS/build-vorl-and-vorl-sim.log" >&2; exit 1; }
    ;;
*)
    stage "build vorl and vorl-sim" build || exit 1
    echo "starting build-run/vorl in $(pwd)"
    ;;
esac
exec "$top/build-run/vorl" "$@"
