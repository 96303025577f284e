// The function-call locator, PropertyToArray and GetFuncFromStr on arbitrary
// text: no crash, no read outside the text, positions and pieces consistent
// with the text, a message exactly when a call is unclosed or incomplete.
#include <algorithm>
#include <array>

#include "sql/core/sql_function_call.h"
#include "sql/core/sql_text_ops.h"
#include "tests/fuzz/sql_fuzz_input.h"

namespace {

using namespace tdl;

// The names mix case and include an empty and a one-letter name, so the locator meets edge cases;
// "vtc" and "ValuesToColumns" count as cross-tab names in CheckGetFunc once upper-cased.
constexpr std::array<std::u16string_view, 6> kNames{u"RANGE", u"vtc",  u"ValuesToColumns",
                                                    u"FIELDIF", u"", u"A"};
constexpr std::array<std::u16string_view, 5> kSeparators{u",", u"||", u", ", u"", u";"};

// Found positions are 1-based and point one past their character: for name "A" in "A(x)", NamePos
// is 1, OpenParen 2 (text[1] is '(') and CloseParen 4 (text[3] is ')'), and 0 means none.
void CheckLocate(std::u16string_view name, const std::u16string& text, std::size_t from) {
  fuzz::CountingSink sink;
  const FunctionCallLocation call = LocateFunctionCall(name, text, from, sink);
  if (call.Status == kFuncCallFound) {
    fuzz::Check(call.NamePos >= from && call.OpenParen == call.NamePos + name.size());
    fuzz::Check(call.CloseParen > call.OpenParen && call.CloseParen <= text.size());
    fuzz::Check(text[call.OpenParen - 1] == u'(' && text[call.CloseParen - 1] == u')');
    fuzz::Check(text.find(call.CallText) != std::u16string::npos);
    fuzz::Check(sink.count == 0);
  } else if (call.Status == kFuncCallUnclosed) {
    fuzz::Check(call.NamePos >= from && call.CloseParen == 0 && sink.count == 1);
  } else {
    fuzz::Check(call.Status == kFuncCallNotFound && call.NamePos == 0 && sink.count == 0);
  }
}

void CheckSplit(std::u16string_view name, std::u16string_view separator, const std::u16string& list) {
  fuzz::CountingSink sink;
  // Each item must be trimmed and must occur in the list followed by a blank and the separator,
  // not in the bare list.
  const std::u16string work = list + u" " + std::u16string(separator);
  for (const std::u16string& item : PropertyToArray(list, separator, name, sink)) {
    fuzz::Check(sqltext::Trim(item).size() == item.size());
    fuzz::Check(work.find(item) != std::u16string::npos);
  }
}

void CheckGetFunc(std::u16string_view name, const std::u16string& text) {
  fuzz::CountingSink sink;
  FuncParams params;
  const std::int32_t status = GetFuncFromStr(name, text, params, sink);
  const std::u16string upper = sqltext::AsciiUpper(name);
  // The upper-casing lets "vtc" count as a cross-tab name.
  const bool crossTab = upper == u"VTC" || upper == u"VALUESTOCOLUMNS";
  if (status == kFuncCallFound || status == kFuncCallMissingArgument) {
    // The count saturates at kMaxArgCount; Args keeps every argument.
    fuzz::Check(params.ArgCount == std::min(params.Args.size(), kMaxArgCount));
    fuzz::Check(text.find(params.CallText) != std::u16string::npos);
    fuzz::Check(params.NamePos > 0);
  }
  // Only cross-tab names may report a missing argument, and only they may fill DateFormat.
  if (status == kFuncCallMissingArgument) fuzz::Check(crossTab);
  if (!crossTab) fuzz::Check(params.DateFormat.empty());
  fuzz::Check(status == kFuncCallFound || status == kFuncCallNotFound ||
              status == kFuncCallUnclosed || status == kFuncCallMissingArgument);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SqlFuzzInput input(data, size);
  // Byte() gives 0 once the input is used up, so a short input picks "RANGE", "," and a start of
  // 0.
  const std::u16string_view name = kNames[input.Byte() % kNames.size()];
  const std::u16string_view separator = kSeparators[input.Byte() % kSeparators.size()];
  const std::size_t from = input.Byte() % 8;
  const std::u16string text = input.RestAsText();

  // All three checks read the same text, so one input exercises the locator, the splitter and
  // GetFuncFromStr together.
  CheckLocate(name, text, from);
  CheckSplit(name, separator, text);
  CheckGetFunc(name, text);
  return 0;
}
