// Declares an export of the library. The function gets the standard calling convention of 32-bit
// Windows (on x64 the one x64 convention: __stdcall means nothing there) and the link name that the
// generated export table refers to; the catalogue (frame/exports.catalogue) gives it its names and
// ordinals. The link name is given whole (__asm__), so it has no decoration on either word size.
//
//   TDL_EXPORT(VARIANT*, UNC, (VARIANT* result, VARIANT text)) { ... }
#pragma once

#include <windows.h>

#define TDL_EXPORT_LINK_NAME(function) "_tdl_export_" #function

#define TDL_EXPORT(result_type, function, parameters)                                          \
  extern "C" result_type __stdcall function parameters __asm__(TDL_EXPORT_LINK_NAME(function)) \
      __attribute__((used));                                                                    \
  extern "C" result_type __stdcall function parameters

// The register calling convention of the original build environment (first three arguments in
// EAX, EDX, ECX, the rest on the stack) for the few exports that keep it. x64 has one calling
// convention: there these exports take their arguments as every x64 function does (RCX, RDX, R8,
// R9, then the stack), the same call as their standard-convention twins.
#if defined(_WIN64)
#define TDL_REGISTER_CONVENTION
#else
#define TDL_REGISTER_CONVENTION __attribute__((regparm(3)))
#endif
#define TDL_REGISTER_EXPORT(function, parameters)                                            \
  extern "C" void TDL_REGISTER_CONVENTION function parameters                                \
      __asm__(TDL_EXPORT_LINK_NAME(function)) __attribute__((used));                         \
  extern "C" void TDL_REGISTER_CONVENTION function parameters
