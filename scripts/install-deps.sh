#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, and nothing when it is already there.
set -euo pipefail

packages=(cmake ninja-build python3 clang libclang-rt-14-dev libgtest-dev googletest libbenchmark-dev
          g++-mingw-w64-i686 g++-mingw-w64-x86-64-posix mingw-w64-tools libwine-dev wine wine32:i386 wine64 xvfb x11-utils xdotool imagemagick
          fonts-wine tcl dpkg-dev xz-utils)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Debian's source packages (SQLite's, built for Windows by scripts/fetch-sqlite.sh): a deb-src copy
# of the bookworm entry, read by the next apt-get update.
src_list=/etc/apt/sources.list.d/debian-src.sources
if [ ! -f "$src_list" ]; then
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    $sudo tee "$src_list" >/dev/null
  flock /tmp/apt.lock $sudo apt-get update -qq
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
flock /tmp/apt.lock $sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive flock /tmp/apt.lock $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
