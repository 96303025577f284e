#!/usr/bin/env bash
# Runs the native benchmarks of the pure core (built by scripts/test.sh in build/native), then the
# benchmarks of the OCX on Wine (tests/bench/wine, built by scripts/build.sh in build/win).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -d "$root/build/native" ]; then
  cmake --build "$root/build/native" -j "$(nproc)" >/dev/null
  for bench in "$root"/build/native/*_bench; do
    if [ -x "$bench" ]; then "$bench" --benchmark_color=false "$@"; fi
  done
fi
if [ -d "$root/build/win" ]; then
  cmake --build "$root/build/win" -j "$(nproc)" >/dev/null
  cd "$root/build/win/bin"
  for bench in ./*_bench.exe; do
    "$root/scripts/with-wine.sh" "$root/build/win" wine "$bench"
  done
fi
