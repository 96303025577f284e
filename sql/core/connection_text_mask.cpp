#include "sql/core/connection_text_mask.h"

#include "sql/core/sql_text_ops.h"

namespace tdl {

namespace {

constexpr std::u16string_view kMask = u"***";

bool IsPasswordKey(std::u16string_view key) {
  const std::u16string upper = sqltext::AsciiUpper(sqltext::Trim(key));
  return upper == u"PWD" || upper.ends_with(u"PASSWORD");
}

char16_t ClosingQuote(char16_t opening) {
  switch (opening) {
    case u'{': return u'}';
    case u'"': return u'"';
    case u'\'': return u'\'';
    default: return 0;
  }
}

// 0-based end (exclusive) of the value that starts at `from`: the next ";" outside a quoted or
// braced value, or the end of the text.
std::size_t ValueEnd(std::u16string_view text, std::size_t from) {
  std::size_t start = from;
  while (start < text.size() && text[start] == u' ') ++start;
  if (start < text.size()) {
    const char16_t closing = ClosingQuote(text[start]);
    if (closing != 0) {
      // A doubled closing character ("}}", """") stands for itself inside the value.
      std::size_t close = text.find(closing, start + 1);
      while (close != std::u16string_view::npos && close + 1 < text.size() && text[close + 1] == closing) {
        close = text.find(closing, close + 2);
      }
      if (close == std::u16string_view::npos) return text.size();
      from = close + 1;
    }
  }
  const std::size_t semicolon = text.find(u';', from);
  return semicolon == std::u16string_view::npos ? text.size() : semicolon;
}

}  // namespace

std::u16string MaskConnectionPasswords(std::u16string_view text) {
  std::u16string masked;
  std::size_t pairStart = 0;
  while (pairStart < text.size()) {
    const std::size_t equals = text.find(u'=', pairStart);
    const std::size_t semicolon = text.find(u';', pairStart);
    if (equals == std::u16string_view::npos || (semicolon != std::u16string_view::npos && semicolon < equals)) {
      // A piece without "=" before the next ";" ("OLEDB;", "ODBC;"): kept as it is.
      const std::size_t end = semicolon == std::u16string_view::npos ? text.size() : semicolon + 1;
      masked.append(text.substr(pairStart, end - pairStart));
      pairStart = end;
      continue;
    }
    const std::size_t valueEnd = ValueEnd(text, equals + 1);
    masked.append(text.substr(pairStart, equals + 1 - pairStart));
    if (IsPasswordKey(text.substr(pairStart, equals - pairStart))) {
      masked.append(kMask);
    } else {
      masked.append(text.substr(equals + 1, valueEnd - equals - 1));
    }
    if (valueEnd < text.size()) masked.push_back(u';');
    pairStart = valueEnd + 1;
  }
  return masked;
}

}  // namespace tdl
