#!/usr/bin/env bash
# Builds the library and runs the demonstration: a program that loads Tandelo.ocx on Wine and
# calls it the way a workbook does. The build's output goes to build/win/demo/build.log (shown
# only when the build fails). The countdown message box is taken from the virtual display into
# build/win/demo/msgbox-countdown.png when the program asks for it (see demo/demo.cpp).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build/win/demo
mkdir -p "$out"
if ! "$root/scripts/build.sh" win >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "The build failed; its whole output is in $out/build.log" >&2
  exit 1
fi
cd "$root/build/win/bin"
rm -f msgbox-countdown.request msgbox-countdown.png
export TDL_DEMO_OUT=$out
"$root/scripts/with-wine.sh" "$root/build/win" bash -c '
  "$TDL_WINE" tandelo_demo.exe </dev/null &
  demo=$!
  while kill -0 "$demo" 2>/dev/null; do
    if [ -f msgbox-countdown.request ]; then
      read -r x y w h <msgbox-countdown.request
      import -window root -crop "${w}x${h}+${x}+${y}" +repage "$TDL_DEMO_OUT/msgbox-countdown.png" &&
        cp "$TDL_DEMO_OUT/msgbox-countdown.png" msgbox-countdown.png
      rm -f msgbox-countdown.request
    fi
    sleep 0.1
  done
  wait "$demo"
'
if [ -f msgbox-countdown.png ]; then
  rm -f msgbox-countdown.png
  echo "Picture of the message box: $out/msgbox-countdown.png"
fi
