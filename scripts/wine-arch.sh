# Sourced by the Wine scripts: tdl_wine_arch BUILD_DIR sets WINEARCH and the Wine loader and server
# (TDL_WINE, TDL_WINESERVER) for the build's word size, unless WINEARCH is set already (a caller
# such as scripts/with-wine.sh chose them). An x64 build is one configured with the x86_64
# mingw-w64 toolchain (build/win64); any other Windows build is 32-bit.
tdl_wine_arch() {
  if [ -n "${WINEARCH:-}" ] && [ -n "${TDL_WINE:-}" ]; then return; fi
  if grep -qs '^CMAKE_TOOLCHAIN_FILE:.*mingw-x86_64' "$1/CMakeCache.txt"; then
    export WINEARCH=win64
    export TDL_WINE=/usr/lib/wine/wine64
    export TDL_WINESERVER=/usr/lib/wine/wineserver64
    export WINELOADER=$TDL_WINE
    export WINESERVER=$TDL_WINESERVER
  else
    export WINEARCH=win32
    export TDL_WINE=wine
    export TDL_WINESERVER=wineserver
  fi
}
