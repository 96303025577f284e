#!/usr/bin/env bash
# Builds the library and runs the demonstration: a program that loads Tandelo.ocx on Wine and
# calls it the way a workbook does.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build/win/bin"
"$root/scripts/with-wine.sh" "$root/build/win" wine tandelo_demo.exe
