#!/usr/bin/env bash
# Runs the native benchmarks of the pure core (built by scripts/test.sh in build/native), then the
# benchmarks of the OCX on Wine when build/win exists (scripts/build.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake --build "$root/build/native" -j "$(nproc)" >/dev/null
for bench in "$root"/build/native/*_bench; do
  if [ -x "$bench" ]; then "$bench" --benchmark_color=false "$@"; fi
done
if [ -d "$root/build/win" ]; then
  cmake --build "$root/build/win" -j "$(nproc)" >/dev/null
  cd "$root/build/win/bin"
  for bench in ./*_bench.exe; do
    "$root/scripts/with-wine.sh" "$root/build/win" wine "$bench"
  done
fi
