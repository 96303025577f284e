#!/usr/bin/env bash
# dialog-screenshots.sh BUILD_DIR: takes the pictures of the customised dialogs and controls in
# docs/screenshots/ from the virtual display, while the Wine tests named ...ForTheDocumentation
# hold each dialog open. A test asks for a picture by writing NAME.request (the dialog's screen
# rectangle: left top width height) into TDL_SCREENSHOT_DIR and waits for NAME.png.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "$1" && pwd)
out=$(cd "$here/../docs" && pwd)/screenshots
mkdir -p "$out"
export TDL_SHOTS=$out TDL_BIN=$build/bin
exec "$here/with-wine.sh" "$build" bash -c '
  set -uo pipefail
  export TDL_SCREENSHOT_DIR="Z:${TDL_SHOTS//\//\\}"
  status=0
  for program in wine_message_box_test wine_input_box_test wine_com_objects_test wine_taskpane_office_test wine_menus_test; do
    [ -f "$TDL_BIN/$program.exe" ] || continue
    (cd "$TDL_BIN" && "$TDL_WINE" "$program.exe" --gtest_filter="*ForTheDocumentation*" >"$TDL_SHOTS/.log" 2>&1 </dev/null) &
    test_pid=$!
    while kill -0 "$test_pid" 2>/dev/null; do
      for request in "$TDL_SHOTS"/*.request; do
        [ -e "$request" ] || continue
        read -r x y w h <"$request"
        name=${request%.request}
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$name.tmp.png"
        mv "$name.tmp.png" "$name.png"
        rm -f "$request"
      done
      sleep 0.2
    done
    wait "$test_pid" || { status=1; cat "$TDL_SHOTS/.log"; }
  done
  rm -f "$TDL_SHOTS/.log"
  exit $status
'
