#!/usr/bin/env bash
# The C libraries the page's picture writers need (zlib, libpng, giflib),
# as Debian's source packages of pinned versions, fetched into
# build-web/src/ and checked against the checksums below. Emscripten's own
# ports download from hosts these machines cannot reach; nothing fetched
# here is ever committed.
# usage: bash scripts/web_libraries.sh BUILD_WEB_FOLDER
set -eu
mkdir -p "$1/src/lists/partial"
src=$(cd "$1/src" && pwd)
: >"$src/none.list"

# Package, version, upstream tarball and its SHA-256 (the versions of
# the native build's libraries, Debian 12's).
packages="
zlib 1:1.2.13.dfsg-1 zlib_1.2.13.dfsg.orig.tar.bz2 71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1
libpng1.6 1.6.39-2+deb12u5 libpng1.6_1.6.39.orig.tar.gz a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441
giflib 5.2.1-2.5+deb12u1 giflib_5.2.1.orig.tar.gz 31da5562f44c5f15d63340a09a4fd62b48c45620cd302f77a6d9acf0077879bd
"

# The machine's own Debian address, for its source packages.
uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
[ -n "$uri" ] || uri=$(sed -n 's/^deb \(http[^ ]*\) .*/\1/p' /etc/apt/sources.list 2>/dev/null | head -n 1)
[ -n "$uri" ] || { echo "web_libraries.sh: no Debian address in the apt sources" >&2; exit 1; }
cat >"$src/debian-src.sources" <<X
Types: deb-src
URIs: $uri
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
X
apt_options="-o Dir::Etc::SourceList=$src/none.list -o Dir::Etc::SourceParts=$src -o Dir::State::Lists=$src/lists"
echo "$packages" | while read -r name version tarball sum; do
    [ -n "$name" ] || continue
    if [ ! -f "$src/$tarball" ]; then
        [ -f "$src/lists/.updated" ] || { apt-get $apt_options update >/dev/null && touch "$src/lists/.updated"; }
        (cd "$src" && apt-get $apt_options source --download-only "$name=$version" >/dev/null 2>&1)
    fi
    echo "$sum  $src/$tarball" | sha256sum --check --quiet ||
        { echo "web_libraries.sh: $tarball is not the pinned file" >&2; exit 1; }
    # Unpacked into a folder named after the package, once.
    if [ ! -d "$src/$name" ]; then
        mkdir -p "$src/$name.new"
        tar -xf "$src/$tarball" -C "$src/$name.new" --strip-components=1
        mv "$src/$name.new" "$src/$name"
    fi
done
