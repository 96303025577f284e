#!/usr/bin/env bash
# Builds the library and its Windows test programs, cross-compiled, for both word sizes: the 32-bit
# Tandelo.ocx in build/win and the x64 one in build/win64. `build.sh win` or `build.sh win64` builds
# one of them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(win win64)
for build in "${builds[@]}"; do
  case "$build" in
    win) toolchain=mingw-i686.cmake ;;
    win64) toolchain=mingw-x86_64.cmake ;;
    *) echo "unknown build $build (win or win64)" >&2; exit 2 ;;
  esac
  cmake -S "$root" -B "$root/build/$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" >/dev/null
  cmake --build "$root/build/$build" -j "$(nproc)"
done
