#!/usr/bin/env bash
# Builds everything and runs every test: the pure core natively under AddressSanitizer and UBSan
# with its fuzz targets, then the 32-bit OCX and then the x64 OCX on Wine through the VBA-call host
# (each in a Wine prefix of its own word size); then prints the benchmarks of both.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)

echo "== Native core: unit tests and fuzz targets"
cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build/native" -j "$jobs"
ctest --test-dir "$root/build/native" --output-on-failure -j "$jobs"

"$root/scripts/build.sh"
# One program at a time: the Wine tests show real dialogs on one virtual desktop, and dialogs of
# programs running side by side take activation and focus from each other.
echo "== Tandelo.ocx (32-bit) on Wine"
"$root/scripts/with-wine.sh" "$root/build/win" \
  ctest --test-dir "$root/build/win" --output-on-failure
echo "== Tandelo64.ocx (x64) on 64-bit Wine"
"$root/scripts/with-wine.sh" "$root/build/win64" \
  ctest --test-dir "$root/build/win64" --output-on-failure

echo "== Benchmarks"
"$root/scripts/bench.sh"
