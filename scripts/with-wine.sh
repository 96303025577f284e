#!/usr/bin/env bash
# with-wine.sh BUILD_DIR COMMAND...: runs COMMAND with a virtual display and a Wine prefix inside
# the build tree, both started here and stopped when COMMAND ends.
#
# The build's word size picks the Wine: a 32-bit build (build/win) runs in a WINEARCH=win32 prefix
# with the default `wine`; an x64 build (build/win64, configured with the x86_64 toolchain) in a
# WINEARCH=win64 prefix of its own with Wine's 64-bit loader and server, whose regsvr32 and cscript
# are the 64-bit ones. TDL_WINE names the loader for scripts/wine-run.sh and other callers.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "$1" && pwd)
shift
. "$here/wine-arch.sh"
tdl_wine_arch "$build"
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Gecko or Mono installer; no crash debugger (a program that faults ends at once, its test fails).
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}

display=99
while [ -e /tmp/.X${display}-lock ] || [ -e /tmp/.X11-unix/X${display} ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display
cleanup() {
  "$TDL_WINESERVER" -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX ($WINEARCH, once)"
  "$TDL_WINE" wineboot -i >/dev/null 2>&1 || true
  "$TDL_WINESERVER" -w
fi
# One persistent server for the whole run, so that each program starts at once. It fails only
# when a server for this prefix is already up, which serves as well.
"$TDL_WINESERVER" -p 2>/dev/null || true
"$@"
