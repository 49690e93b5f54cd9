# Installs the Debian packages that building and testing need, when any is
# missing. Sourced by run.sh and test.sh.
vorl_install_packages() {
    local wanted="cmake g++ make libfltk1.3-dev libxext-dev libpng-dev libgif-dev libgtest-dev libbenchmark-dev clang $*"
    local missing=""
    for p in $wanted; do
        dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    local su=""
    [ "$(id -u)" -ne 0 ] && su="sudo"
    echo "installing:$missing"
    $su apt-get update -q && DEBIAN_FRONTEND=noninteractive $su apt-get install -y -q $missing
}
