// A value or a name put into SQL between quotes, with each quote inside doubled: 'O''Brien',
// "My ""Table""". For the test tree's SQL (fixtures, query-table parameters, the ADO stand-in).
#pragma once

#include <string>
#include <string_view>

namespace tdl::office {

template <class Char>
std::basic_string<Char> QuotedSql(std::basic_string_view<Char> text, Char quote) {
  std::basic_string<Char> quoted(1, quote);
  for (Char c : text) {
    quoted += c;
    if (c == quote) quoted += c;
  }
  quoted += quote;
  return quoted;
}

inline std::u16string QuotedSql(std::u16string_view text, char16_t quote = u'\'') { return QuotedSql<char16_t>(text, quote); }
inline std::wstring QuotedSql(std::wstring_view text, wchar_t quote = L'\'') { return QuotedSql<wchar_t>(text, quote); }

}  // namespace tdl::office
