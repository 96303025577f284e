#!/usr/bin/env bash
# Runs the native benchmarks of the pure core (built by scripts/test.sh in build/native), then the
# benchmarks of the OCX on Wine (tests/bench/wine, built by scripts/build.sh): the 32-bit build in
# build/win, then the x64 build in build/win64.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -d "$root/build/native" ]; then
  cmake --build "$root/build/native" -j "$(nproc)" >/dev/null
  for bench in "$root"/build/native/*_bench; do
    if [ -x "$bench" ]; then "$bench" --benchmark_color=false "$@"; fi
  done
fi
for build in win win64; do
  [ -d "$root/build/$build" ] || continue
  cmake --build "$root/build/$build" -j "$(nproc)" >/dev/null
  echo "== Wine benchmarks of build/$build"
  cd "$root/build/$build/bin"
  for bench in ./*_bench.exe; do
    "$root/scripts/with-wine.sh" "$root/build/$build" "$root/scripts/wine-run.sh" "$PWD/$bench"
  done
done
