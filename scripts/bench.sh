#!/usr/bin/env bash
# Runs the native benchmarks of the pure core (built by scripts/test.sh in build/native) and the
# Wine benchmark of the export path (built by scripts/build.sh in build/win).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -d "$root/build/native" ]; then
  cmake --build "$root/build/native" -j "$(nproc)" >/dev/null
  for bench in "$root"/build/native/*_bench; do
    if [ -x "$bench" ]; then "$bench" --benchmark_color=false "$@"; fi
  done
fi
# The export path on Wine: the conversion exports against a copy-only export (tests/bench/wine).
if [ -x "$root/build/win/bin/export_path_bench.exe" ]; then
  cmake --build "$root/build/win" --target export_path_bench >/dev/null
  (cd "$root/build/win/bin" && "$root/scripts/with-wine.sh" "$root/build/win" wine export_path_bench.exe)
fi
