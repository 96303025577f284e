// Finding a call of one of the library's pseudo-functions in SQL text and splitting an argument
// list, for VBA: GetFuncFromStr fills a FuncParams record, PropertyToArray a string array.
#include <stdexcept>
#include <string>

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "sql/core/sql_function_call.h"
#include "sql/func_params_record.h"
#include "sql/sql_message_box.h"
#include "sql/string_array.h"

namespace tdl {
namespace {

// A text argument declared "ByVal x As String": ANSI text in the system code page; none is empty.
std::u16string AnsiArgument(const char* text) { return text == nullptr ? std::u16string() : AnsiToUnicode(text); }

// Replaces what `target` held by a text Variant owning `text`.
void StoreText(VARIANT& target, Bstr text) {
  VariantClear(&target);
  V_VT(&target) = VT_BSTR;
  V_BSTR(&target) = text.Release();
}

template <typename Pointer>
Pointer* Required(Pointer* pointer) {
  if (pointer == nullptr) throw std::invalid_argument("missing reference argument");
  return pointer;
}

}  // namespace
}  // namespace tdl

using namespace tdl;

// Returns 0 found, -1 not found (also on any failure, with the record untouched), -3 no closing
// parenthesis, -4 a required argument of VTC / VALUESTOCOLUMNS missing. ArgCount and DateFormat
// are always reset; Name and NamePos are set when Text is not empty; CallText, Args and ArgCount
// are set when the call is complete (0 and -4). ArgCount is a Byte: a call with more than 255
// arguments gives 255 and keeps every argument in Args (UBound(Args) + 1 of them).
TDL_EXPORT(LONG, GetFuncFromStr, (const char* funcName, const char* text, FuncParamsRecord* params)) {
  return ScalarExport<LONG>(kFuncCallNotFound, [&]() -> LONG {
    FuncParamsRecord& record = *Required(params);
    RequireReplaceableStringArray(&record.Args);
    const std::u16string name = AnsiArgument(funcName);
    const std::u16string body = AnsiArgument(text);

    SqlMessageBox messages;
    FuncParams found;
    const std::int32_t status = tdl::GetFuncFromStr(name, body, found, messages);
    const bool complete = status == kFuncCallFound || status == kFuncCallMissingArgument;

    // Everything that can fail is made before the record is touched.
    OwnedSafeArray args = complete ? MakeStringArray(found.Args) : OwnedSafeArray();
    Bstr nameText(found.Name);
    Bstr callText(found.CallText);
    Bstr dateFormat(found.DateFormat);

    record.ArgCount = complete ? found.ArgCount : 0;
    StoreText(record.DateFormat, std::move(dateFormat));
    if (!body.empty()) {
      StoreText(record.Name, std::move(nameText));
      record.NamePos = found.NamePos;
    }
    if (complete) {
      StoreText(record.CallText, std::move(callText));
      ReplaceStringArray(&record.Args, std::move(args));
    }
    return status;
  });
}

// Items: the caller's string array variable, replaced by the items. Separator and FuncName are
// Variants passed by reference, taken as text. Returns the number of items; 0 on any failure,
// with Items untouched.
TDL_EXPORT(LONG, PropertyToArray, (VARIANT list, SAFEARRAY** items, VARIANT* separator, VARIANT* funcName)) {
  return ScalarExport<LONG>(0, [&]() -> LONG {
    RequireReplaceableStringArray(items);
    ArgCopy listArg(list);
    ArgCopy separatorArg(*Required(separator));
    ArgCopy nameArg(*Required(funcName));
    SqlMessageBox messages;
    const std::vector<std::u16string> found =
        tdl::PropertyToArray(listArg.Text(), separatorArg.Text(), nameArg.Text(), messages);
    ReplaceStringArray(items, MakeStringArray(found));
    return static_cast<LONG>(found.size());
  });
}
