#!/usr/bin/env bash
# Builds the library and runs the demonstration: a program that loads Tandelo.ocx on Wine and
# calls it the way a workbook does. The build's output goes to build/win/demo/build.log (shown
# only when the build fails); the countdown message box is captured into build/win/demo/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build/win/demo
mkdir -p "$out"
if ! "$root/scripts/build.sh" >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "The build failed; its whole output is in $out/build.log" >&2
  exit 1
fi
cd "$root/build/win/bin"
rm -f msgbox-countdown.bmp
"$root/scripts/with-wine.sh" "$root/build/win" wine tandelo_demo.exe
if [ -f msgbox-countdown.bmp ]; then
  if command -v convert >/dev/null; then
    convert msgbox-countdown.bmp "$out/msgbox-countdown.png" && rm msgbox-countdown.bmp
    echo "Screenshot of the message box: $out/msgbox-countdown.png"
  else
    mv msgbox-countdown.bmp "$out/"
    echo "Screenshot of the message box: $out/msgbox-countdown.bmp"
  fi
fi
