// The library's pseudo-functions in SQL text, rewritten into plain SQL (or into worksheet formula
// text): RANGE(ref [, type]), FIELDIF(condition, value [, other [, aggregate [, alias]]]) and the
// cross-tab VTC / VALUESTOCOLUMNS(field, aggregate, value [, pattern]). What needs Excel or a
// database (reading a cell, the distinct values of a field) is done by the caller; the text work
// is here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/core/sql_function_call.h"
#include "sql/core/sql_literals.h"
#include "sql/core/sql_message_sink.h"

namespace tdl {

// Rewrites every call of `funcName` in `text`, from left to right: `rewrite` gets the located
// call and the whole statement as rewritten so far, and gives the replacement of the call's text
// (its first occurrence at or after the end of the previous replacement, ignoring case), or
// nothing to stop. Rewriting also stops at the first call that GetFuncFromStr does not find
// complete (its message has then been shown). Text that a replacement brings in is never searched
// again, so the rewriting always ends, even when a replacement holds a call of the same name.
std::u16string RewriteEachCall(std::u16string_view funcName, std::u16string_view text, SqlMessageSink& sink,
                               const std::function<std::optional<std::u16string>(const FuncParams& call,
                                                                                 std::u16string_view whole)>& rewrite);

// ---- RANGE ----

// The piece of a worksheet formula that builds a statement as text and joins the value of the
// cell `ref` into it, by type letter (upper-cased; empty counts as "T"):
//   "T": ' " & ref & " '        "D": # " & TEXT(ref,"MM/dd/yy") & " #        otherwise: " & ref & "
// (written without the blanks around the quotes that are shown here only for reading).
std::u16string FormulaPiece(std::u16string_view ref, std::u16string_view type);

// The type letter that the second argument of a RANGE call gives: "N", "D" or "T" as written (any
// letter case); any other text, the empty one included, gives "T". Nothing when the call has no
// second argument: the letter then comes from the cell's value.
std::optional<char16_t> RangeTypeFromArguments(const FuncParams& call);

// Excel's query-parameter data type for a RANGE call: 9 date ("D"), 2 number ("N"), -8 text (any
// other second argument, or none).
std::int32_t RangeParameterType(const FuncParams& call);

struct RangeParameters {
  std::u16string Sql;                // the statement with every RANGE call replaced
  std::vector<std::u16string> Refs;  // the first argument of each call, upper-cased
  std::vector<std::int32_t> Types;   // RangeParameterType of each call
};

// Replaces every RANGE call by "?" (a positional query parameter) or, with `formulaMode`, by its
// FormulaPiece (second argument or "T"), and lists the references and parameter types in order.
RangeParameters RewriteRangeParameters(std::u16string_view sql, bool formulaMode, SqlMessageSink& sink);

// ---- FIELDIF and VTC ----

// One conditional column written by the caller (a FIELDIF call): every double quote of
// `condition` becomes a single quote and every double quote of `aggregate` is dropped; then
//   Jet:       aggregate(IIF(condition,value,other))
//   SqlServer: aggregate(CASE WHEN condition THEN value ELSE other END)
// with ",other" / " ELSE other" left out when `other` is empty. An alias (trimmed, not empty)
// adds " AS " and the alias as written when it starts with "[", else the alias as a bracketed
// name (SqlBracketedName).
std::u16string FieldIfText(std::u16string_view condition, std::u16string_view value, std::u16string_view other,
                           std::u16string_view aggregate, std::u16string_view alias, SqlDialect dialect);

// One distinct value of a cross-tab field, as read from the database.
struct CrossTabValue {
  enum class ValueKind { Date, Text, Other };
  ValueKind Kind = ValueKind::Other;
  // Date: the value written with the cross-tab's pattern (without the "#"s). Text: the text.
  // Other: the value as text (a number, a Boolean, ...).
  std::u16string Literal;
  std::u16string Alias;  // the column's name: the value as text
};

// The condition field = value for one distinct value, the value written so that the engine reads
// it as it came from the database: "#" date "#", a text literal (SqlTextLiteral), a number as it
// stands; an Other value that is not a plain number goes in as a text literal.
std::u16string CrossTabCondition(std::u16string_view field, const CrossTabValue& value);

// The cross-tab columns, one per value in order, separated by ",": the conditional column of
// CrossTabCondition, with `valueExpression`, `other` and `aggregate` as a FIELDIF would take them,
// named by the value's alias as a bracketed name (always: the alias is data, never SQL).
std::u16string CrossTabColumns(std::u16string_view field, const std::vector<CrossTabValue>& values,
                               std::u16string_view aggregate, std::u16string_view valueExpression,
                               std::u16string_view other, SqlDialect dialect);

}  // namespace tdl
