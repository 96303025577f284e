#!/usr/bin/env bash
# fetch-sqlite.sh CACHE_DIR: SQLite's amalgamation (sqlite3.c, sqlite3.h) in CACHE_DIR/amalgamation,
# built from Debian's source package of bookworm with tclsh. Nothing is fetched or built again
# when the amalgamation is already there, so the cache in the build tree survives rebuilds.
set -euo pipefail
cache=$(mkdir -p "$1" && cd "$1" && pwd)
out=$cache/amalgamation
[ -f "$out/sqlite3.c" ] && [ -f "$out/sqlite3.h" ] && exit 0

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"

cd "$cache"
if ! ls sqlite3_*.orig.tar.* >/dev/null 2>&1; then
  # Without the deb-src lists apt does not know the source package: read them once, under the
  # machine's apt lock.
  if ! apt-cache showsrc sqlite3 2>/dev/null | grep -q '^Package: sqlite3'; then
    flock /tmp/apt.lock apt-get update -qq
  fi
  apt-get source --download-only sqlite3 >/dev/null 2>&1 || apt-get source --download-only sqlite3
fi
tarball=$(ls sqlite3_*.orig.tar.* | grep -v '\.asc$' | grep -v www | head -1)
rm -rf src && mkdir src
tar -xf "$tarball" -C src --strip-components=1
mkdir -p src/bld
(cd src/bld && ../configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
mkdir -p "$out.tmp"
cp src/bld/sqlite3.c src/bld/sqlite3.h "$out.tmp/"
rm -rf "$out" && mv "$out.tmp" "$out"
rm -rf src
echo "SQLite amalgamation in $out"
