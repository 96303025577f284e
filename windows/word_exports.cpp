// 32-bit values taken apart and put together for workbook code.
#include <cstdint>

#include "frame/export.h"

// Declare Function GetFuncPtr Lib "Tandelo.ocx" (ByVal Value As Long) As Long
// Gives its argument back, so that VBA can hold the AddressOf a procedure as a number.
TDL_EXPORT(LONG_PTR, GetFuncPtr, (LONG_PTR value)) { return value; }

// Declare Function GetHiWord Lib "Tandelo.ocx" (ByVal Value As Long) As Long
// Despite its name, the low 16 bits (bits 0 to 15), zero-extended; workbooks rely on it.
TDL_EXPORT(LONG, GetHiWord, (LONG value)) { return static_cast<LONG>(static_cast<std::uint32_t>(value) & 0xFFFFu); }

// Declare Function GetLoWord Lib "Tandelo.ocx" (ByVal Value As Long) As Long
// The other half: the high 16 bits (bits 16 to 31), zero-extended, so that the pair gives both.
TDL_EXPORT(LONG, GetLoWord, (LONG value)) { return static_cast<LONG>(static_cast<std::uint32_t>(value) >> 16); }

// Declare Function IntegersToLong Lib "Tandelo.ocx" (ByVal Low As Long, ByVal High As Long) As Long
// High shifted left by 16 plus the low 16 bits of Low.
TDL_EXPORT(LONG, IntegersToLong, (LONG low, LONG high)) {
  return static_cast<LONG>((static_cast<std::uint32_t>(high) << 16) + (static_cast<std::uint32_t>(low) & 0xFFFFu));
}
