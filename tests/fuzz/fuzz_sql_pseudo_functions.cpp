// The pseudo-function rewriting and the escaping of outside values on arbitrary text: no crash,
// every rewriting ends, and an escaped value always reads back as itself.
#include <string>
#include <vector>

#include "sql/core/connection_text_mask.h"
#include "sql/core/connection_values.h"
#include "sql/core/sql_literals.h"
#include "sql/core/sql_pseudo_functions.h"
#include "tests/fuzz/sql_fuzz_input.h"

namespace {

using namespace tdl;

// Reads a literal written with doubled closing characters back; the value, or "\x01" when the
// text is not one whole literal.
std::u16string ReadBack(std::u16string_view literal, char16_t open, char16_t close) {
  if (literal.size() < 2 || literal.front() != open || literal.back() != close) return u"\x01";
  std::u16string value;
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    if (literal[i] == close) {
      if (i + 2 >= literal.size() || literal[i + 1] != close) return u"\x01";
      ++i;
    }
    value.push_back(literal[i]);
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SqlFuzzInput input(data, size);
  const std::uint8_t switches = input.Byte();
  const std::u16string text = input.RestAsText();
  fuzz::CountingSink sink;

  const RangeParameters parameters = RewriteRangeParameters(text, (switches & 1) != 0, sink);
  fuzz::Check(parameters.Refs.size() == parameters.Types.size());

  // A replacement that brings back a call of the same name still ends.
  std::size_t calls = 0;
  RewriteEachCall(u"VTC", text, sink, [&](const FuncParams& call, std::u16string_view) {
    ++calls;
    return std::optional<std::u16string>(call.CallText + u" VTC(a,b,c)");
  });
  fuzz::Check(calls <= text.size());

  const SqlDialect dialect = (switches & 2) != 0 ? SqlDialect::SqlServer : SqlDialect::Jet;
  const std::u16string half = text.substr(0, text.size() / 2);
  FieldIfText(half, text, half, text, half, dialect);
  CrossTabColumns(half, {{CrossTabValue::ValueKind::Text, text, text}, {CrossTabValue::ValueKind::Other, half, half}}, text, half,
                  u"NULL", dialect);

  fuzz::Check(ReadBack(SqlTextLiteral(text), u'\'', u'\'') == text);
  fuzz::Check(ReadBack(SqlBracketedName(text, SqlDialect::SqlServer), u'[', u']') == text);
  const std::u16string jetName = SqlBracketedName(text, SqlDialect::Jet);
  fuzz::Check(jetName.find(u']') == jetName.size() - 1);

  // A quoted password is masked whole: nothing of it is left in the shown text.
  if (text.find(u'\0') == std::u16string::npos && !text.empty()) {
    const std::u16string odbc = u"Pwd=" + OdbcValue(text) + u";Database=D";
    const std::u16string masked = MaskConnectionPasswords(odbc);
    if (ConnectionValueNeedsQuoting(text)) fuzz::Check(masked == u"Pwd=***;Database=D");
  }
  return 0;
}
