/*
 * Locates pseudo-function calls and splits their argument lists. LocateIn finds the name followed
 * by "(" in an upper-cased copy. It pairs the parenthesis by counting in the caller's text and
 * widens the call text to any single quotes around it. PropertyToArray uses LocateIn to keep a
 * nested call whole as one item. GetFuncFromStr combines the two and then checks the cross-tab
 * functions' third and fourth arguments. Failures are both shown through the sink and returned as
 * a status.
 */
#include "sql/core/sql_function_call.h"

#include <algorithm>

#include "sql/core/sql_messages.h"
#include "sql/core/sql_text_ops.h"

namespace tdl {

namespace {

bool EndsWith(std::u16string_view text, std::u16string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsCrossTab(std::u16string_view upperName) {
  return upperName == u"VALUESTOCOLUMNS" || upperName == u"VTC";
}

std::u16string WithoutDateQuotes(std::u16string_view text) {
  std::u16string kept(text);
  kept.erase(std::remove_if(kept.begin(), kept.end(),
                            [](char16_t c) { return c == u'#' || c == u'"' || c == u'\''; }),
             kept.end());
  return kept;
}

// 1-based position of the ")" that closes the "(" at `openParen`, or 0 when
// the text or a NUL character ends first.
std::size_t MatchingParen(std::u16string_view text, std::size_t openParen) {
  // Counting starts at one for the given "(". In "f(a(b))" with openParen 2, the ")" at 6 closes 1
  // of 2 opened, and the one at 7 closes the second and is returned.
  std::size_t opened = 1;
  std::size_t closed = 0;
  for (std::size_t position = openParen + 1; position <= text.size(); ++position) {
    const char16_t c = text[position - 1];
    if (c == u'\0') break;
    if (c == u'(') {
      ++opened;
    } else if (c == u')' && ++closed == opened) {
      return position;
    }
  }
  return 0;
}

// LocateFunctionCall on a text whose upper-case copy the caller already
// holds: a caller that locates calls item after item in one text upper-cases
// it once, not once per item.
FunctionCallLocation LocateIn(std::u16string_view funcName, std::u16string_view text,
                              std::u16string_view upperText, std::size_t from, SqlMessageSink& sink) {
  FunctionCallLocation call;
  const std::u16string pattern = sqltext::AsciiUpper(funcName) + u"(";
  call.NamePos = sqltext::FindFrom(pattern, upperText, from);
  if (call.NamePos == 0) {
    call.Status = kFuncCallNotFound;
    return call;
  }
  // The name's length is added, so for "RANGE(" found at 3 the "(" is at 8.
  call.OpenParen = call.NamePos + funcName.size();
  call.CloseParen = MatchingParen(text, call.OpenParen);
  if (call.CloseParen == 0) {
    sink.Show(std::u16string(funcName) + u"?", kNoClosingParenText);
    call.Status = kFuncCallUnclosed;
    return call;
  }

  std::size_t callStart = call.NamePos;
  // Blanks before the name are skipped; if a single quote precedes them, the call text begins at
  // that quote, so in "' RANGE(x)" it starts at position 1.
  std::size_t before = call.NamePos - 1;
  while (before >= 1 && text[before - 1] == u' ') --before;
  if (before >= 1 && text[before - 1] == u'\'') callStart = before;

  std::size_t callEnd = call.CloseParen;
  std::size_t after = call.CloseParen + 1;
  while (after <= text.size() && text[after - 1] == u' ') ++after;
  if (after <= text.size() && text[after - 1] == u'\'') callEnd = after;

  call.CallText.assign(sqltext::Between(text, callStart, callEnd + 1));
  call.Status = kFuncCallFound;
  return call;
}

}  // namespace

FunctionCallLocation LocateFunctionCall(std::u16string_view funcName, std::u16string_view text,
                                        std::size_t from, SqlMessageSink& sink) {
  return LocateIn(funcName, text, sqltext::AsciiUpper(text), from, sink);
}

std::vector<std::u16string> PropertyToArray(std::u16string_view list, std::u16string_view separator,
                                            std::u16string_view funcName, SqlMessageSink& sink) {
  std::u16string work(list);
  // The added blank and separator close the last item, so "a,b" becomes "a,b ," and gives "a" and
  // "b".
  if (!EndsWith(work, separator)) work.append(u" ").append(separator);
  const std::u16string upperName = sqltext::AsciiUpper(funcName);
  const std::u16string upperWork = sqltext::AsciiUpper(work);

  std::vector<std::u16string> items;
  std::size_t start = 1;
  std::size_t separatorPos = 0;
  do {
    separatorPos = sqltext::FindFrom(separator, work, start);
    if (separatorPos == 0) break;
    std::u16string_view item = sqltext::Between(work, start, separatorPos);
    FunctionCallLocation call;
    // Only this item's stretch is checked for the name, but the call is located in the whole text
    // from start, so its ")" may lie past this separator. For example, "RANGE(a,b),c" gives
    // "RANGE(a,b)" and "c".
    if (!upperName.empty() &&
        sqltext::FindFrom(upperName, sqltext::Between(upperWork, start, separatorPos), 1) != 0) {
      call = LocateIn(funcName, work, upperWork, start, sink);
      if (call.Status == kFuncCallFound) {
        // item now views call.CallText, which lives until the end of this pass, after the
        // emplace_back below.
        item = call.CallText;
        separatorPos = sqltext::FindFrom(separator, work, call.CloseParen + 1);
      } else {
        // A zero separatorPos makes the loop condition fail, so the item stored next is the last
        // one.
        separatorPos = 0;
      }
    }
    items.emplace_back(sqltext::Trim(item));
    // The next item starts after the whole separator, so that a separator of
    // several characters leaves none of them in the next item.
    start = separatorPos + separator.size();
  } while (separatorPos > 0);
  return items;
}

std::int32_t GetFuncFromStr(std::u16string_view funcName, std::u16string_view text,
                            FuncParams& params, SqlMessageSink& sink) {
  params.ArgCount = 0;
  params.DateFormat.clear();
  if (text.empty()) return kFuncCallNotFound;
  params.Name = sqltext::AsciiUpper(funcName);

  FunctionCallLocation call = LocateFunctionCall(funcName, text, 1, sink);
  params.NamePos = static_cast<std::int32_t>(call.NamePos);
  if (call.Status != kFuncCallFound) return call.Status;
  params.CallText = std::move(call.CallText);

  params.Args = PropertyToArray(sqltext::Between(text, call.OpenParen + 1, call.CloseParen), u",",
                                funcName, sink);
  // The count is clamped rather than just cast: 300 arguments give 255, not 300 mod 256 = 44.
  params.ArgCount = static_cast<std::uint8_t>(std::min<std::size_t>(params.Args.size(), kMaxArgCount));

  if (IsCrossTab(params.Name)) {
    if (params.Args.size() >= 4) {
      // The fourth argument is cleaned before the third one is checked, so even a call that then
      // fails leaves it cleaned in Args and in DateFormat.
      params.Args[3] = WithoutDateQuotes(params.Args[3]);
      params.DateFormat.assign(sqltext::Trim(params.Args[3]));
    }
    // Args are already trimmed, so a third argument made only of blanks counts as missing.
    if (params.Args.size() < 3 || params.Args[2].empty()) {
      sink.Show(params.Name, kMissingCrossTabArgumentText);
      return kFuncCallMissingArgument;
    }
  }
  return kFuncCallFound;
}

}  // namespace tdl
