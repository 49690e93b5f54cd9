# The Debian packages Vorl needs, and installing the missing ones quietly:
# one line says what and why, and apt's output goes to a log file of the
# calling script's own that an error names. Sourced by run.sh, test.sh and
# web.sh after setting top.

# What building and running the program needs; dpkg-dev gives Debian's
# hardening flags, and with file lets cpack make the Debian package.
VORL_BUILD_PACKAGES="cmake g++ make libfltk1.3-dev libxext-dev libpng-dev libgif-dev zlib1g-dev dpkg-dev file"
# What the web build needs (emscripten alone only suggests cmake and
# make), and python3 to serve the page.
VORL_WEB_PACKAGES="cmake make g++ emscripten python3 bzip2 dpkg-dev libpng-dev libgif-dev"
# What the web tests need on top: the browser and its protocol; they also
# build the native vorl-sim to compare with.
VORL_WEB_TEST_PACKAGES="chromium python3-websocket"
# What the tests need on top: GoogleTest and Google Benchmark, clang for
# the fuzz targets, ccache for quick rebuilds, an X server and its tools
# for the window tests (xclip: the clipboard), the checkers of the installed files and the Debian
# package, stress-ng for the tests under load (--busy), and the web build
# with the browser that tests it.
VORL_TEST_PACKAGES="libgtest-dev libbenchmark-dev clang ccache xvfb xdotool xclip x11-utils imagemagick
    openbox desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
    man-db groff-base lintian stress-ng $VORL_WEB_PACKAGES $VORL_WEB_TEST_PACKAGES"

# vorl_install_packages WHY PACKAGE...: installs those of the packages that
# are missing. Without root it uses sudo when there is one; otherwise it
# says which command to run as root. apt's output goes to
# build/logs/apt-SCRIPT.log (apt-run.log, apt-test.log, apt-web.log), so
# that one command's log survives the next. Returns 1 when the packages
# are not all there afterwards.
vorl_install_packages() {
    local why=$1
    shift
    local missing="" package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $package"
    done
    [ -n "$missing" ] || return 0
    local su=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "missing packages for $why; as root, run: apt-get install$missing" >&2
            return 1
        fi
        su="sudo"
    fi
    local log="$top/build/logs/apt-$(basename "$0" .sh).log"
    mkdir -p "$(dirname "$log")"
    if ! $su apt-get update -q >"$log" 2>&1; then
        echo "updating the package lists failed; apt's output is in $log" >&2
        return 1
    fi
    # How much it takes, in apt's own words, from a run that answers no.
    local plan count size
    plan=$(LC_ALL=C $su apt-get install --assume-no $missing 2>/dev/null || true)
    count=$(sed -n 's/.* upgraded, \([0-9]*\) newly installed.*/\1/p' <<<"$plan")
    size=$(sed -n 's/^Need to get \([^ ]* [^ ]*\) of archives.*/\1/p' <<<"$plan")
    echo "installing$missing: $why needs them${su:+ (with sudo)}"
    echo "  ${count:-some} packages, ${size:-an unknown size} to fetch; apt's output is in $log"
    local before
    before=$(wc -l <"$log")
    $su env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get install -y -q $missing >>"$log" 2>&1 &
    local apt=$! fetched configured shown=0 line
    # A progress line: rewritten in place on a terminal, else once a minute.
    # (ps rather than kill -0, which a user may not send to sudo's process.)
    while ps -p "$apt" -o stat= 2>/dev/null | grep -q '^[^Z]'; do
        fetched=$(tail -n +"$((before + 1))" "$log" | grep -c '^Get:' || true)
        configured=$(tail -n +"$((before + 1))" "$log" | grep -c '^Setting up ' || true)
        line="  $fetched of ${count:-?} fetched, $configured of ${count:-?} set up"
        if [ -t 1 ]; then
            printf '\r%s' "$line"
        elif [ $((SECONDS - shown)) -ge 60 ]; then
            echo "$line"
            shown=$SECONDS
        fi
        sleep 2
    done
    [ ! -t 1 ] || echo
    if ! wait "$apt"; then
        echo "installing the packages failed; apt's output is in $log" >&2
        return 1
    fi
}
