#!/usr/bin/env bash
# Runs a Windows program of the build on Wine: the cross-compiling emulator of CTest.
# WINEPREFIX and DISPLAY come from scripts/with-wine.sh; run from elsewhere they default to the
# prefix inside the build tree and a display that must already exist.
#
# The program's output goes through a file: Wine starts its system processes (services, the
# desktop window) from the first program that needs them, they inherit that program's output
# and outlive it, and CTest would wait on an inherited pipe until they end.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/../build/win/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win32
output=$(mktemp)
trap 'rm -f "$output"' EXIT
wine "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit $status
