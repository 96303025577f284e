// The conversion exports: VBA converts text between TCVN3, VNI and Unicode, and between Unicode
// and the system ANSI code page.
#include <new>
#include <string>

#include "frame/boundary.h"
#include "frame/core/checked_size.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/text_arg.h"
#include "frame/text_result.h"
#include "frame/variant_args.h"
#include "vietnamese/core/conversions.h"

namespace tdl {
namespace {

// The shape that all text conversions share: Text taken as text and read in place, converted
// straight into the result's BSTR, empty on failure.
VARIANT* ConvertExport(VARIANT* result, const VARIANT& text, CodingConversion conversion) {
  return TextExport(result, [&](ResultSlot& slot) {
    const TextArg arg(text);
    const std::u16string_view source = arg.View();
    // The exact room is worth its pass only when the result does not fit on the stack anyway.
    std::size_t room = MaxImageUnits(conversion) * source.size();
    if (room > kStackTextUnits) room = RoomToConvert(conversion, source);
    SetTextWrittenBy(slot, room,
                     [&](char16_t* out) { return ConvertInto(conversion, source, out); });
  });
}

// ActionConvert of the type library; false for a code outside it.
bool ConversionForAction(LONG action, CodingConversion& conversion) {
  switch (action) {
    case 1: conversion = CodingConversion::kTcvn3ToVni; return true;      // AcTcvn3ToVni
    case 2: conversion = CodingConversion::kUnicodeToTcvn3; return true;  // AcUnicodeToTcvn3
    case 3: conversion = CodingConversion::kUnicodeToVni; return true;    // AcUnicodeToVni
    case 4: conversion = CodingConversion::kVniToUnicode; return true;    // AcVniToUnicode
    case 5: conversion = CodingConversion::kVniToTcvn3; return true;      // AcVniToTcvn3
    case 6: conversion = CodingConversion::kTcvn3ToUnicode; return true;  // AcTcvn3ToUnicode
    default: return false;
  }
}

}  // namespace
}  // namespace tdl

using namespace tdl;

TDL_EXPORT(VARIANT*, Tcvn3ToUnicode, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, CodingConversion::kTcvn3ToUnicode);
}
TDL_EXPORT(VARIANT*, UnicodeToTCVN3, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, CodingConversion::kUnicodeToTcvn3);
}
TDL_EXPORT(VARIANT*, Tcvn3ToVNI, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, CodingConversion::kTcvn3ToVni);
}
TDL_EXPORT(VARIANT*, UnicodeToVni, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, CodingConversion::kUnicodeToVni);
}
TDL_EXPORT(VARIANT*, VniToUnicode, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, CodingConversion::kVniToUnicode);
}
TDL_EXPORT(VARIANT*, VniToTcvn3, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, CodingConversion::kVniToTcvn3);
}
// The conversion that the library uses for its own TCVN3 messages.
TDL_EXPORT(VARIANT*, Unc, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, CodingConversion::kTcvn3ToUnicode);
}

// An Action outside ActionConvert leaves the caller's result as it was.
TDL_EXPORT(VARIANT*, ConvertStr, (VARIANT * result, VARIANT text, LONG action)) {
  CodingConversion conversion;
  return ConversionForAction(action, conversion) ? ConvertExport(result, text, conversion) : result;
}

// AtoW and WtoA serve callers of the original build environment, not VBA. Their result variable
// holds a BSTR: AtoW stores the UTF-16 text, WtoA the ANSI bytes in a byte-length BSTR (the form
// VBA's StrConv(..., vbFromUnicode) gives). The variable's old BSTR is freed. A null source gives
// a null BSTR (the empty text).
TDL_REGISTER_EXPORT(AtoW, (const char* source, BSTR* target)) {
  ProcedureExport([&] {
    Bstr text;
    if (source != nullptr) {
      const std::u16string wide = AnsiToUnicode(source);
      text = Bstr(wide);
    }
    SysFreeString(*target);
    *target = text.Release();
  });
}

TDL_REGISTER_EXPORT(WtoA, (const wchar_t* source, BSTR* target)) {
  ProcedureExport([&] {
    Bstr bytes;
    if (source != nullptr) {
      const std::string ansi = UnicodeToAnsi(AsUtf16(source));
      if (!ansi.empty()) {
        // The platform adds its length prefix and terminator to the bytes without checking.
        if (!CheckedSum(ansi.size(), sizeof(DWORD) + sizeof(char16_t))) throw std::bad_alloc();
        bytes = Bstr::Adopt(SysAllocStringByteLen(ansi.data(), static_cast<UINT>(ansi.size())));
        if (bytes.Get() == nullptr) throw std::bad_alloc();
      }
    }
    SysFreeString(*target);
    *target = bytes.Release();
  });
}
