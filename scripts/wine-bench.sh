#!/usr/bin/env bash
# Runs the Wine benchmarks (tests/wine_bench) of build/win and prints their figures.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake --build "$root/build/win" -j "$(nproc)" >/dev/null
cd "$root/build/win/bin"
for bench in wine_*_bench.exe; do
  "$root/scripts/with-wine.sh" "$root/build/win" wine "./$bench" "$@"
done
