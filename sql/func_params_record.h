// FuncParams as VBA declares it: the record that GetFuncFromStr fills, passed by reference.
//
//   Type FuncParams                 ' offset  size
//       Name As Variant             '    0     16   the name searched for, upper case
//       Args() As String            '   16      4   SAFEARRAY* of BSTR, lower bound 0
//       ArgCount As Byte            '   20      1   count of Args, at most 255 (3 bytes of padding follow)
//       CallText As Variant         '   24     16   the call as written
//       DateFormat As Variant       '   40     16   VTC / VALUESTOCOLUMNS: the date pattern
//       NamePos As Long             '   56      4   1-based position of the name, 0 when absent
//   End Type                        ' size 60
//
// VBA aligns the members of a user-defined type to at most 4 bytes, so the Variants of the
// record are not 8-byte aligned as a C compiler would place them: hence the packing below.
//
// On x64 (Tandelo64.ocx, VBA7 64-bit) the record has its natural 64-bit layout, no packing:
//
//   Type FuncParams                 ' offset  size
//       Name As Variant             '    0     24
//       Args() As String            '   24      8   SAFEARRAY*
//       ArgCount As Byte            '   32      1   (7 bytes of padding follow)
//       CallText As Variant         '   40     24
//       DateFormat As Variant       '   64     24
//       NamePos As Long             '   88      4   (4 bytes of padding follow)
//   End Type                        ' size 96
// The texts are BSTRs holding UTF-16 text; the Variants hold them with type code 8.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstddef>

namespace tdl {

#if !defined(_WIN64)
#pragma pack(push, 4)
#endif
struct FuncParamsRecord {
  VARIANT Name;
  SAFEARRAY* Args;
  BYTE ArgCount;
  VARIANT CallText;
  VARIANT DateFormat;
  LONG NamePos;
};
#if !defined(_WIN64)
#pragma pack(pop)
#endif

#if defined(_WIN64)
static_assert(offsetof(FuncParamsRecord, Name) == 0);
static_assert(offsetof(FuncParamsRecord, Args) == 24);
static_assert(offsetof(FuncParamsRecord, ArgCount) == 32);
static_assert(offsetof(FuncParamsRecord, CallText) == 40);
static_assert(offsetof(FuncParamsRecord, DateFormat) == 64);
static_assert(offsetof(FuncParamsRecord, NamePos) == 88);
static_assert(sizeof(FuncParamsRecord) == 96);
#else
static_assert(offsetof(FuncParamsRecord, Name) == 0);
static_assert(offsetof(FuncParamsRecord, Args) == 16);
static_assert(offsetof(FuncParamsRecord, ArgCount) == 20);
static_assert(offsetof(FuncParamsRecord, CallText) == 24);
static_assert(offsetof(FuncParamsRecord, DateFormat) == 40);
static_assert(offsetof(FuncParamsRecord, NamePos) == 56);
static_assert(sizeof(FuncParamsRecord) == 60);
#endif

}  // namespace tdl
