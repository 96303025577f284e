// Finding a call of one of the library's pseudo-functions (RANGE, FIELDIF,
// VTC, VALUESTOCOLUMNS) in SQL text and splitting its arguments.
//
// Plain substring work: the name must be followed directly by "(", the
// matching ")" is found by counting parentheses (quotes are not considered),
// and arguments are cut at every separator outside nested calls of the same
// function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sql/core/sql_message_sink.h"

namespace tdl {

// Status values of LocateFunctionCall and GetFuncFromStr.
inline constexpr std::int32_t kFuncCallFound = 0;
inline constexpr std::int32_t kFuncCallNotFound = -1;
inline constexpr std::int32_t kFuncCallUnclosed = -3;
inline constexpr std::int32_t kFuncCallMissingArgument = -4;

// One call located in a text. Positions are 1-based, 0 when not reached.
struct FunctionCallLocation {
  std::int32_t Status = kFuncCallNotFound;
  std::size_t NamePos = 0;     // first character of the name
  std::size_t OpenParen = 0;   // the "(" right after the name
  std::size_t CloseParen = 0;  // the matching ")"
  // The call as written, from the name to the closing parenthesis; it starts
  // at a single quote when the first non-blank before the name is one, and
  // ends at a single quote when the first non-blank after the ")" is one.
  std::u16string CallText;
};

// Locates the first call of `funcName` (any letter case) in `text` at or
// after the 1-based position `from`. When the call has no matching ")"
// before the text ends or before a NUL character, shows "Không có ngoặc đóng
// ")" của hàm." captioned `funcName` + "?" through `sink` and gives status
// kFuncCallUnclosed.
FunctionCallLocation LocateFunctionCall(std::u16string_view funcName, std::u16string_view text,
                                        std::size_t from, SqlMessageSink& sink);

// Splits `list` at `separator` into trimmed items. A list that does not end
// with the separator gets a blank and the separator appended. An item that
// mentions `funcName` (any letter case; an empty name matches nothing) is
// taken as the whole call of that function, inner separators included, and
// the list goes on after the first separator behind the call's ")"; text
// between that ")" and the separator is dropped. When no complete call
// follows the mention, that item ends the list as it stands (an unclosed
// call also shows the message of LocateFunctionCall). An empty separator
// gives no items.
std::vector<std::u16string> PropertyToArray(std::u16string_view list, std::u16string_view separator,
                                            std::u16string_view funcName, SqlMessageSink& sink);

// The largest ArgCount: the record holds it in 8 bits.
inline constexpr std::size_t kMaxArgCount = 255;

// One located pseudo-function call.
struct FuncParams {
  std::u16string Name;              // the name searched for, in upper case
  std::vector<std::u16string> Args; // the arguments, trimmed, all of them
  // The number of Args, at most kMaxArgCount: a call with more arguments
  // keeps every one in Args (their number is UBound(Args) + 1) and gives
  // ArgCount 255, never a count wrapped to a small number.
  std::uint8_t ArgCount = 0;
  std::u16string CallText;          // see FunctionCallLocation::CallText
  std::u16string DateFormat;        // VTC / VALUESTOCOLUMNS: the cleaned 4th argument
  std::int32_t NamePos = 0;         // 1-based position of the name, 0 when absent
};

// Locates the first call of `funcName` in `text` and fills `params`:
//   kFuncCallFound           found and complete;
//   kFuncCallNotFound        not found, or `text` empty;
//   kFuncCallUnclosed        no matching ")" (the message has been shown);
//   kFuncCallMissingArgument VTC or VALUESTOCOLUMNS without a non-empty third
//                            argument; "Thiếu tham số trong hàm
//                            ValuesToColumns (VTC)." has been shown,
//                            captioned with Name.
// ArgCount and DateFormat are always reset; Name and NamePos are set unless
// `text` is empty; CallText, Args and ArgCount get their values once the call
// is complete. Fields not reached keep what the caller's record held.
// For VTC and VALUESTOCOLUMNS with four or more arguments, every "#", double
// quote and single quote is removed from the fourth argument (in Args too)
// and the rest, trimmed, is the DateFormat.
std::int32_t GetFuncFromStr(std::u16string_view funcName, std::u16string_view text,
                            FuncParams& params, SqlMessageSink& sink);

}  // namespace tdl
