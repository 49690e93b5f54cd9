#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vorl in the current folder
# (where it reads init.txt, bg.raw, bg.pal and keeps Default.vorl).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
vorl_install_packages
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target vorl
exec "$top/build/vorl" "$@"
