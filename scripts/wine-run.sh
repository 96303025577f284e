#!/usr/bin/env bash
# Runs a Windows program of the build on Wine: the cross-compiling emulator of CTest.
# WINEPREFIX, WINEARCH, the Wine loader (TDL_WINE) and DISPLAY come from scripts/with-wine.sh; run
# from elsewhere they follow the build the program belongs to (BUILD/bin/program.exe: its word size
# and the prefix inside BUILD), with a display that must already exist.
#
# The program's output goes through a file: Wine starts its system processes (services, the
# desktop window) from the first program that needs them, they inherit that program's output
# and outlive it, and CTest would wait on an inherited pipe until they end.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/wine-arch.sh"
build=$(cd "$(dirname "$1")/.." && pwd)
tdl_wine_arch "$build"
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Gecko or Mono installer; no crash debugger (a program that faults ends at once, its test fails).
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$TDL_WINE" "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit $status
