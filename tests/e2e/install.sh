#!/usr/bin/env bash
# Installing: `cmake --install` into a temporary DESTDIR puts every file
# where the desktop looks for it, and each passes its own checker (the
# desktop entry, the metainfo, the manual pages, the scene file type, the
# icons); the install is undone by the uninstall target; `cpack -G DEB`
# makes a package of the same files whose dependencies were computed from
# the programs, and lintian finds nothing wrong with it.
set -eu
bin=$(cd "$1" && pwd)
tests=$(cd "${2:-$(dirname "$0")/..}" && pwd)
for tool in desktop-file-validate appstreamcli man update-mime-database xdg-mime \
    dpkg-deb cpack convert lintian dpkg-parsechangelog readelf; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
[ -x "$bin/vorl" ] || { echo "no program at $bin/vorl"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Installing and cpack build what they install; they do it in a build of
# their own, without the tests, kept beside the test build for the next
# run, so that they never rebuild in the folder that other tests run from.
own="$bin/install-build"
{ cmake -S "$tests/.." -B "$own" -DVORL_TESTS=OFF && cmake --build "$own" -j"$(nproc)"; } >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; fail "building for the installation"; }
bin="$own"

root="$work/root"
DESTDIR="$root" cmake --install "$bin" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install"; }
share="$root/usr/share"
expected="usr/games/vorl
usr/games/vorl-sim
usr/share/applications/vorl.desktop
usr/share/doc/vorl/changelog.gz
usr/share/doc/vorl/copyright
usr/share/doc/vorl/README.md
usr/share/doc/vorl/docs/build-link.md
usr/share/doc/vorl/docs/phone-landscape.png
usr/share/doc/vorl/docs/phone-portrait.png
usr/share/doc/vorl/docs/replay-file.md
usr/share/doc/vorl/docs/replay-link.md
usr/share/doc/vorl/docs/scene-file.md
usr/share/doc/vorl/docs/scene-script.md
usr/share/doc/vorl/docs/screenshot.png
usr/share/doc/vorl/docs/web.png
usr/share/icons/hicolor/128x128/apps/vorl.png
usr/share/icons/hicolor/256x256/apps/vorl.png
usr/share/icons/hicolor/32x32/apps/vorl.png
usr/share/icons/hicolor/64x64/apps/vorl.png
usr/share/man/man6/vorl-sim.6.gz
usr/share/man/man6/vorl.6.gz
usr/share/metainfo/$(cd "$share/metainfo" && ls)
usr/share/mime/packages/vorl.xml"
installed=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(echo "$expected" | LC_ALL=C sort)" ] ||
    fail "installed files differ:$(diff <(echo "$expected" | LC_ALL=C sort) <(echo "$installed"))"

echo "-- the installed programs run and know their version"
"$root/usr/games/vorl-sim" --frames 3 --seed 1 --save "$work/scene.vorl" ||
    fail "the installed vorl-sim does not run"
sim_version=$("$root/usr/games/vorl-sim" --version) || fail "vorl-sim --version: exit status $?"
# The window program answers before it looks for a display.
vorl_version=$(env -u DISPLAY "$root/usr/games/vorl" --version) || fail "vorl --version: exit status $?"
version=${vorl_version#vorl }
[[ "$version" =~ ^[0-9]+(\.[0-9]+)+$ ]] || fail "vorl --version says \"$vorl_version\""
[ "$sim_version" = "vorl-sim $version" ] ||
    fail "vorl-sim --version says \"$sim_version\", vorl --version \"$vorl_version\""

echo "-- desktop entry and metainfo"
desktop-file-validate "$share/applications/vorl.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=/usr/games/vorl --desktop %f' "$share/applications/vorl.desktop" ||
    fail "the desktop entry does not start the installed program the desktop way"
grep -q '^Categories=.*Game;' "$share/applications/vorl.desktop" || fail "not in the Game category"
# Pedantic too: every note counts.
appstreamcli validate --no-net --pedantic "$share"/metainfo/*.metainfo.xml >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt"; fail "appstreamcli validate"; }
if grep -E '^[EWIP]: ' "$work/appstream.txt"; then fail "appstreamcli validate --pedantic has notes"; fi
metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
grep -qx "  <id>$(basename "$metainfo" .metainfo.xml)</id>" "$metainfo" || fail "the metainfo's file is not named after its id"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" ||
    fail "the metainfo names no release $version: $(grep release "$metainfo")"

echo "-- the installed README's links"
# Every link of the installed pages to a file of their own leads to an
# installed file; links within a page, to the web or mail stay as they are.
docs="$share/doc/vorl"
for page in $(cd "$docs" && find . -name '*.md' | sed 's|^\./||'); do
    for target in $(grep -o '](\([^)]*\))' "$docs/$page" | sed 's/^](\(.*\))$/\1/'); do
        case "$target" in
        '#'* | http://* | https://* | mailto:*) continue ;;
        esac
        [ -f "$(dirname "$docs/$page")/${target%%#*}" ] || fail "$page links to $target, which is not installed"
    done
done

echo "-- manual pages"
for page in vorl vorl-sim; do
    warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man6/$page.6.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.6: $warnings"
    MANWIDTH=80 man -l "$share/man/man6/$page.6.gz" 2>/dev/null | grep -q "^NAME" ||
        fail "$page.6 renders empty"
done

echo "-- icons: the program's 32 x 32 pixels, each a square at every size"
icons="$share/icons/hicolor"
# A wall pixel and a clear one, so that the colour channels stay in place.
[ "$(convert "$icons/32x32/apps/vorl.png" -format '%[pixel:p{3,1}] %[pixel:p{0,0}]' info:)" \
    = "srgba(80,72,64,1) srgba(0,0,0,0)" ] || fail "the icon's colours are not the program's"
for size in 64 128 256; do
    convert "$icons/32x32/apps/vorl.png" -filter point -resize "${size}x${size}" "PNG32:$work/sharp.png"
    differ=$(compare -metric AE "$work/sharp.png" "$icons/${size}x${size}/apps/vorl.png" null: 2>&1) || true
    [ "$differ" = 0 ] ||
        fail "the ${size}x${size} icon is not the 32 x 32 one scaled up pixel by pixel ($differ pixels differ)"
done

echo "-- scene file type"
data="$work/data"
mkdir -p "$data/mime/packages"
cp "$share/mime/packages/vorl.xml" "$data/mime/packages/"
update-mime-database "$data/mime" || fail "update-mime-database"
cp "$work/scene.vorl" "$work/scene-without-ending"
cp "$tests/../fuzz/seeds/replay_file/empty.vorlreplay" "$work/replay.vorlreplay"
cp "$work/replay.vorlreplay" "$work/replay-without-ending"
printf 'vorl3 is not the magic' >"$work/lower-case"
while read -r file type; do
    got=$(XDG_DATA_HOME="$data" xdg-mime query filetype "$work/$file")
    [ "$got" = "$type" ] || fail "$file is $got, not $type"
done <<CASES
scene.vorl application/x-vorl-scene
scene-without-ending application/x-vorl-scene
replay.vorlreplay application/x-vorl-replay
replay-without-ending application/x-vorl-replay
lower-case text/plain
CASES
grep -qx 'MimeType=application/x-vorl-scene;application/x-vorl-replay;' "$share/applications/vorl.desktop" ||
    fail "the desktop entry does not open scene files"

echo "-- installed into a prefix of one's own, then undone"
# A name with a space and a quote, which the menu entry must quote.
prefix="$work/my \"games\" prefix"
cmake --install "$bin" --prefix "$prefix" >"$work/live.log" 2>&1 || { cat "$work/live.log"; fail "cmake --install --prefix"; }
[ -x "$prefix/games/vorl" ] || fail "no program in the prefix's games folder"
desktop-file-validate "$prefix/share/applications/vorl.desktop" || fail "desktop-file-validate, quoted program"
grep -qxF 'Exec="'"$work"'/my \\"games\\" prefix/games/vorl" --desktop %f' "$prefix/share/applications/vorl.desktop" ||
    fail "the menu entry does not name the program: $(grep Exec= "$prefix/share/applications/vorl.desktop")"
[ -d "$prefix/share/mime/application" ] || fail "installing did not bring the file types up to date"
cmake --build "$bin" --target uninstall >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; fail "the uninstall target"; }
left=$(cd "$prefix" && find . -type f -path '*vorl*')
[ -z "$left" ] || fail "the uninstall target left: $left"
[ ! -e "$bin/install_manifest.txt" ] || fail "the uninstall target kept the list of installed files"
if cmake --build "$bin" --target uninstall >"$work/uninstall.log" 2>&1; then
    fail "undoing twice did not say that there is nothing to undo"
fi
grep -q "nothing to undo" "$work/uninstall.log" || fail "undoing twice: $(cat "$work/uninstall.log")"

echo "-- Debian package"
(cd "$bin" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/deb/vorl_*.deb)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | LC_ALL=C sort)
[ "$packaged" = "$installed" ] ||
    fail "the package holds other files than the install:$(diff <(echo "$installed") <(echo "$packaged"))"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libfltk1.3 libgif7 libpng16-16 libx11-6 libxext6; do
    echo "$depends" | grep -q "\b$library\b" || fail "Depends lacks $library: $depends"
done
if echo "$depends" | grep -q -- '-dev\b'; then fail "Depends names a development package: $depends"; fi
[ "$(dpkg-deb -f "$deb" Package)" = vorl ] || fail "the package is not called vorl"
# Who answers for the package, and the program's id, are the project's
# own, not a stand-in domain.
for what in "Maintainer $(dpkg-deb -f "$deb" Maintainer)" "metainfo $(cat "$share"/metainfo/*)" \
    "copyright $(cat "$share/doc/vorl/copyright")" "changelog $(zcat "$share/doc/vorl/changelog.gz")"; do
    if grep -Eq '\bexample\.(org|com|net)\b|\.example\b|\.invalid\b' <<<"$what"; then
        fail "a stand-in domain in the ${what%% *}: $(grep -Eo '[^ ]*example[^ ]*|[^ ]*\.invalid\b' <<<"$what" | head -n 3)"
    fi
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "the package's version $(dpkg-deb -f "$deb" Version) is not the programs' $version"
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
changelog_version=$(zcat "$unpacked/usr/share/doc/vorl/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's last entry is $changelog_version, the programs' version $version"
for program in vorl vorl-sim; do
    if readelf -S "$unpacked/usr/games/$program" | grep -q '\.comment'; then
        fail "$program keeps the compiler's .comment"
    fi
done
# Errors and warnings fail; so do the notes on hardening and stripping,
# which lintian gives only as information.
lintian -I -E --pedantic "$deb" >"$work/lintian.txt" 2>&1
cat "$work/lintian.txt"
if grep -E '^[EW]: |hardening-|binary-has-unneeded-section' "$work/lintian.txt" >"$work/lintian-bad.txt"; then
    fail "lintian: $(cat "$work/lintian-bad.txt")"
fi
echo passed
