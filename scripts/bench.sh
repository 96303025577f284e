#!/usr/bin/env bash
# Runs the native benchmarks of the pure core (built by scripts/test.sh in build/native).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake --build "$root/build/native" -j "$(nproc)" >/dev/null
for bench in "$root"/build/native/*_bench; do
  if [ -x "$bench" ]; then "$bench" --benchmark_color=false "$@"; fi
done
