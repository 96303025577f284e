// The conversion exports: VBA converts text between TCVN3, VNI and Unicode, and between Unicode
// and the system ANSI code page.
#include <new>
#include <string>

#include "frame/boundary.h"
#include "frame/core/checked_size.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "vietnamese/core/conversions.h"

namespace tdl {
namespace {

using Conversion = std::u16string (*)(std::u16string_view);

// The shape that all text conversions share: Text taken as text, converted, empty on failure.
VARIANT* ConvertExport(VARIANT* result, const VARIANT& text, Conversion convert) {
  return TextExport(result, [&](ResultSlot& slot) {
    ArgCopy arg(text);
    slot.SetText(convert(arg.Text()));
  });
}

// ActionConvert of the type library.
Conversion ConversionForAction(LONG action) {
  switch (action) {
    case 1: return Tcvn3ToVniText;      // AcTcvn3ToVni
    case 2: return UnicodeToTcvn3Text;  // AcUnicodeToTcvn3
    case 3: return UnicodeToVniText;    // AcUnicodeToVni
    case 4: return VniToUnicodeText;    // AcVniToUnicode
    case 5: return VniToTcvn3Text;      // AcVniToTcvn3
    case 6: return Tcvn3ToUnicodeText;  // AcTcvn3ToUnicode
    default: return nullptr;
  }
}

}  // namespace
}  // namespace tdl

using namespace tdl;

TDL_EXPORT(VARIANT*, Tcvn3ToUnicode, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, Tcvn3ToUnicodeText);
}
TDL_EXPORT(VARIANT*, UnicodeToTCVN3, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, UnicodeToTcvn3Text);
}
TDL_EXPORT(VARIANT*, Tcvn3ToVNI, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, Tcvn3ToVniText);
}
TDL_EXPORT(VARIANT*, UnicodeToVni, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, UnicodeToVniText);
}
TDL_EXPORT(VARIANT*, VniToUnicode, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, VniToUnicodeText);
}
TDL_EXPORT(VARIANT*, VniToTcvn3, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, VniToTcvn3Text);
}
// The conversion that the library uses for its own TCVN3 messages.
TDL_EXPORT(VARIANT*, Unc, (VARIANT * result, VARIANT text)) {
  return ConvertExport(result, text, Tcvn3ToUnicodeText);
}

// An Action outside ActionConvert leaves the caller's result as it was.
TDL_EXPORT(VARIANT*, ConvertStr, (VARIANT * result, VARIANT text, LONG action)) {
  const Conversion convert = ConversionForAction(action);
  return convert == nullptr ? result : ConvertExport(result, text, convert);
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
