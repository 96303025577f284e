#!/usr/bin/env bash
# Runs a Windows program of the build on Wine: the cross-compiling emulator of CTest.
# WINEPREFIX and DISPLAY come from scripts/with-wine.sh; run from elsewhere they default to the
# prefix inside the build tree and a display that must already exist.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/../build/win/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win32
exec wine "$@"
