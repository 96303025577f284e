// Declares an export of the library. The function gets the standard calling convention of 32-bit
// Windows and the link name that the generated export table refers to; the catalogue
// (frame/exports.catalogue) gives it its names and ordinals.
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
// EAX, EDX, ECX, nothing on the stack) for the few exports that keep it.
#define TDL_REGISTER_EXPORT(function, parameters)                                            \
  extern "C" void __attribute__((regparm(3))) function parameters                            \
      __asm__(TDL_EXPORT_LINK_NAME(function)) __attribute__((used));                         \
  extern "C" void __attribute__((regparm(3))) function parameters
