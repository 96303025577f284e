/*
 * Rewrites the library's pseudo-function calls in SQL text into plain SQL or worksheet formula
 * text. RewriteEachCall is the shared loop: GetFuncFromStr locates each call, the call's text is
 * found case-insensitively in the unprocessed rest, and the callback's replacement is spliced onto
 * the finished part. ConditionalColumn builds the IIF or CASE WHEN column for both FieldIfText and
 * CrossTabColumns, after each caller has cleaned its own inputs. CrossTabCondition writes each
 * distinct value as a date, a text literal or a bare number, and IsPlainNumber decides whether an
 * Other value can stand unquoted.
 */
#include "sql/core/sql_pseudo_functions.h"

#include <algorithm>

#include "sql/core/sql_literals.h"
#include "sql/core/sql_text_ops.h"

namespace tdl {

namespace {

// Erase-remove: every occurrence of `dropped` goes, wherever it is in the text, not only at the
// ends.
std::u16string Without(std::u16string_view text, char16_t dropped) {
  std::u16string kept(text);
  kept.erase(std::remove(kept.begin(), kept.end(), dropped), kept.end());
  return kept;
}

std::u16string Replaced(std::u16string_view text, char16_t from, char16_t to) {
  std::u16string changed(text);
  std::replace(changed.begin(), changed.end(), from, to);
  return changed;
}

std::u16string_view Argument(const FuncParams& call, std::size_t index) {
  return index < call.Args.size() ? std::u16string_view(call.Args[index]) : std::u16string_view{};
}

// The conditional column without any rewriting of its pieces.
std::u16string ConditionalColumn(std::u16string_view condition, std::u16string_view value, std::u16string_view other,
                                 std::u16string_view aggregate, SqlDialect dialect) {
  // The aggregate is written straight before the parenthesised expression, and an empty one leaves
  // only the parentheses. For example, with Jet, aggregate "SUM", condition "a=1", value "x" and
  // no other, the result is "SUM(IIF(a=1,x))".
  std::u16string column(aggregate);
  if (dialect == SqlDialect::SqlServer) {
    column.append(u"(CASE WHEN ").append(condition).append(u" THEN ").append(value);
    if (!other.empty()) column.append(u" ELSE ").append(other);
    column.append(u" END)");
  } else {
    column.append(u"(IIF(").append(condition).append(u",").append(value);
    if (!other.empty()) column.append(u",").append(other);
    column.append(u"))");
  }
  return column;
}

// A number as a database gives it in text: an optional sign, digits, at most one full stop, an
// optional exponent.
bool IsPlainNumber(std::u16string_view text) {
  // A sign, then digits with at most one full stop; a second stop or any other character ends the
  // scan. "-.5" and "5." pass, and "1.2.3" fails at the final end check.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      ++digits;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  // An exponent needs at least one digit after its optional sign: "1E+" fails and "1e-3" passes.
  if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    std::size_t exponent = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

}  // namespace

std::u16string RewriteEachCall(std::u16string_view funcName, std::u16string_view text, SqlMessageSink& sink,
                               const std::function<std::optional<std::u16string>(const FuncParams& call,
                                                                                 std::u16string_view whole)>& rewrite) {
  std::u16string done;
  std::u16string rest(text);
  for (;;) {
    FuncParams call;
    // Stops when no further complete call is found; any message has already gone to `sink`.
    if (GetFuncFromStr(funcName, rest, call, sink) != kFuncCallFound) break;
    // AsciiUpper keeps the length, so `at` in the upper-case copy is the same position in `rest`.
    const std::u16string upperRest = sqltext::AsciiUpper(rest);
    const std::size_t at = upperRest.find(sqltext::AsciiUpper(call.CallText));
    // An empty call text would remove nothing from `rest`, and the same call would be found again
    // endlessly.
    if (call.CallText.empty() || at == std::u16string::npos) break;
    const std::optional<std::u16string> replacement = rewrite(call, done + rest);
    if (!replacement) break;
    // Keeps the text before the call, adds the replacement and drops the call from `rest`, so the
    // replacement is never searched again. For example, with rest "a RANGE(A1) b", `at` is 2 and
    // the call text is 9 units long: done gains "a ?" and rest becomes " b".
    done.append(rest, 0, at).append(*replacement);
    rest.erase(0, at + call.CallText.size());
  }
  return done + rest;
}

std::u16string FormulaPiece(std::u16string_view ref, std::u16string_view type) {
  const std::u16string letter = sqltext::AsciiUpper(type);
  std::u16string piece;
  // The letter is compared upper-cased, so "t" or an empty type quotes the cell's value as text.
  if (letter.empty() || letter == u"T") {
    piece.append(u"'\" & ").append(ref).append(u" & \"'");
  } else if (letter == u"D") {
    piece.append(u"#\" & TEXT(").append(ref).append(u",\"MM/dd/yy\") & \"#");
  } else {
    piece.append(u"\" & ").append(ref).append(u" & \"");
  }
  return piece;
}

std::optional<char16_t> RangeTypeFromArguments(const FuncParams& call) {
  if (call.Args.size() < 2) return std::nullopt;
  const std::u16string letter = sqltext::AsciiUpper(call.Args[1]);
  if (letter == u"N" || letter == u"D" || letter == u"T") return letter[0];
  return u'T';
}

std::int32_t RangeParameterType(const FuncParams& call) {
  if (call.Args.size() < 2) return -8;
  const std::u16string letter = sqltext::AsciiUpper(call.Args[1]);
  if (letter == u"D") return 9;
  if (letter == u"N") return 2;
  return -8;
}

RangeParameters RewriteRangeParameters(std::u16string_view sql, bool formulaMode, SqlMessageSink& sink) {
  RangeParameters found;
  // Refs and Types grow in the same left-to-right order as the "?" placeholders, so the i-th entry
  // of each belongs to the i-th parameter.
  found.Sql = RewriteEachCall(u"RANGE", sql, sink, [&](const FuncParams& call, std::u16string_view) {
    const std::u16string ref = sqltext::AsciiUpper(Argument(call, 0));
    found.Refs.push_back(ref);
    found.Types.push_back(RangeParameterType(call));
    const std::u16string_view type = call.Args.size() >= 2 ? Argument(call, 1) : std::u16string_view(u"T");
    return std::optional<std::u16string>(formulaMode ? FormulaPiece(ref, type) : std::u16string(u"?"));
  });
  return found;
}

std::u16string FieldIfText(std::u16string_view condition, std::u16string_view value, std::u16string_view other,
                           std::u16string_view aggregate, std::u16string_view alias, SqlDialect dialect) {
  // Double quotes in the condition become single quotes, so a string written in double quotes
  // reads as an SQL text literal. The aggregate is a bare function name, so its quotes are simply
  // dropped.
  std::u16string column = ConditionalColumn(Replaced(condition, u'"', u'\''), value, other, Without(aggregate, u'"'),
                                            dialect);
  const std::u16string_view name = sqltext::Trim(alias);
  if (!name.empty()) {
    column.append(u" AS ");
    if (name.front() == u'[') {
      column.append(name);
    } else {
      column.append(SqlBracketedName(name, dialect));
    }
  }
  return column;
}

std::u16string CrossTabCondition(std::u16string_view field, const CrossTabValue& value) {
  std::u16string condition(field);
  condition.push_back(u'=');
  switch (value.Kind) {
    case CrossTabValue::ValueKind::Date:
      // Drops "#" and both kinds of quote from the date, so the value cannot end the "#" literal
      // early; "1/2/03" gives field=#1/2/03#.
      condition.append(u"#").append(Without(Without(Without(value.Literal, u'#'), u'\''), u'"')).append(u"#");
      break;
    case CrossTabValue::ValueKind::Text:
      condition.append(SqlTextLiteral(value.Literal));
      break;
    case CrossTabValue::ValueKind::Other:
      // A plain number stays bare ("12.5" gives field=12.5); anything else, such as "True",
      // becomes 'True'.
      condition.append(IsPlainNumber(value.Literal) ? std::u16string(value.Literal) : SqlTextLiteral(value.Literal));
      break;
  }
  return condition;
}

std::u16string CrossTabColumns(std::u16string_view field, const std::vector<CrossTabValue>& values,
                               std::u16string_view aggregate, std::u16string_view valueExpression,
                               std::u16string_view other, SqlDialect dialect) {
  std::u16string columns;
  const std::u16string cleanAggregate = Without(aggregate, u'"');
  for (const CrossTabValue& value : values) {
    // A comma goes only between columns, so an empty `values` gives empty text.
    if (!columns.empty()) columns.push_back(u',');
    columns.append(ConditionalColumn(CrossTabCondition(field, value), valueExpression, other, cleanAggregate, dialect));
    columns.append(u" AS ").append(SqlBracketedName(value.Alias, dialect));
  }
  return columns;
}

}  // namespace tdl
