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
    # How much it takes, in apt's own words, from a run that answers no:
    # the packages upgraded count as much as the new ones.
    local plan count upgraded size
    plan=$(LC_ALL=C $su apt-get install --assume-no $missing 2>/dev/null || true)
    upgraded=$(sed -n 's/^\([0-9]*\) upgraded, \([0-9]*\) newly installed.*/\1/p' <<<"$plan")
    count=$(sed -n 's/^\([0-9]*\) upgraded, \([0-9]*\) newly installed.*/\2/p' <<<"$plan")
    [ -z "$count" ] || count=$((count + upgraded))
    size=$(sed -n 's/^Need to get \([^ ]* [^ ]*\) of archives.*/\1/p' <<<"$plan")
    echo "installing$missing: $why needs them${su:+ (with sudo)}"
    echo "  ${count:-some} packages${upgraded:+ ($upgraded of them upgraded)}, ${size:-an unknown size} to fetch; apt's output is in $log"
    # apt says how far it is on its status channel, opened by the shell
    # that runs it (sudo closes what it was given); the file is made here
    # first, so that it stays the user's.
    local status="$log.status"
    : >"$status"
    packages_ticker "$status" "$BASHPID" &
    local ticker=$! result=0
    $su env DEBIAN_FRONTEND=noninteractive LC_ALL=C sh -c 'exec 3>>"$0"; exec apt-get -o APT::Status-Fd=3 "$@"' \
        "$status" install -y -q $missing >>"$log" 2>&1 || result=$?
    kill "$ticker" 2>/dev/null || true
    wait "$ticker" 2>/dev/null || true
    [ ! -t 1 ] || echo
    if [ "$result" != 0 ]; then
        echo "installing the packages failed; apt's output is in $log" >&2
        return 1
    fi
}

# apt_progress STATUS: apt's last word on its status channel, as
# "fetching, 35%: Retrieving file 12 of 481" or "installing, 63%:
# Unpacking libfoo (amd64)"; nothing while it has said nothing yet.
apt_progress() {
    # After the kind, an item number or a package (which may carry its
    # architecture after a colon); the words may hold colons too: the
    # percent is the first number after the second field, the words all
    # that follow it.
    awk -F: '
        $1 == "dlstatus" || $1 == "pmstatus" {
            for (i = 3; i < NF; i++) {
                if ($i ~ /^[0-9]+(\.[0-9]+)?$/) {
                    words = $(i + 1)
                    for (j = i + 2; j <= NF; j++) words = words ":" $j
                    last = sprintf("%s, %d%%: %s", $1 == "dlstatus" ? "fetching" : "installing", $i, words)
                    break
                }
            }
        }
        END { if (last != "") print last }
    ' "$1" 2>/dev/null || true
}

# While apt runs: its progress, rewritten in place every 2 s on a
# terminal, else a line every VORL_PROGRESS_SECONDS (30); ends with the
# shell that started it.
packages_ticker() {
    local status=$1 owner=$2 shown=$SECONDS line
    while sleep 2 && kill -0 "$owner" 2>/dev/null; do
        line=$(apt_progress "$status")
        if [ -t 1 ]; then
            printf '\r  %-76.76s' "${line:-starting}"
        elif [ $((SECONDS - shown)) -ge "${VORL_PROGRESS_SECONDS:-30}" ]; then
            echo "  ${line:-starting}"
            shown=$SECONDS
        fi
    done
}
