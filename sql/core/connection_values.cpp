/*
 * Quotes a value only when it needs quoting. ODBC values go in braces; OLE DB values take
 * whichever quote character the value lacks, so doubling happens only when it holds both kinds of
 * quote.
 */
#include "sql/core/connection_values.h"

#include "sql/core/sql_literals.h"

namespace tdl {

bool ConnectionValueNeedsQuoting(std::u16string_view value) {
  if (value.empty()) return false;
  if (value.front() == u' ' || value.back() == u' ') return true;
  return value.find_first_of(u";{}\"'") != std::u16string_view::npos;
}

std::u16string OdbcValue(std::u16string_view value) {
  if (!ConnectionValueNeedsQuoting(value)) return std::u16string(value);
  return EncloseDoublingClose(value, u'{', u'}');
}

std::u16string OleDbValue(std::u16string_view value) {
  if (!ConnectionValueNeedsQuoting(value)) return std::u16string(value);
  const bool hasDouble = value.find(u'"') != std::u16string_view::npos;
  const bool hasSingle = value.find(u'\'') != std::u16string_view::npos;
  // Example: the value a"b has a double quote and no single one, so it becomes 'a"b'.
  const char16_t quote = hasDouble && !hasSingle ? u'\'' : u'"';
  return EncloseDoublingClose(value, quote, quote);
}

}  // namespace tdl
