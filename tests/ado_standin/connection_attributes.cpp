/*
 * Parses a connection text into an ordered list of key/value pairs, and supplies the ASCII-only
 * case folding and blank trimming that the parser and its callers use for keys and driver names.
 * The constructor walks the text from one index, piece by piece, and hands each named pair to
 * AddMissing, which keeps only the first value of a key. Find then scans the pairs in order with a
 * case-blind comparison, so a lookup takes time in proportion to the number of pairs.
 */
#include "tests/ado_standin/connection_attributes.h"

namespace tdl::ado {

// Only a-z change; every other character, non-ASCII letters included, passes through as it is.
std::u16string AsciiUpper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

// AsciiUpper keeps the length, so texts of different sizes can never match, and the size test
// spares two copies.
bool SameAscii(std::u16string_view a, std::u16string_view b) { return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b); }

bool ContainsAscii(std::u16string_view text, std::u16string_view part) {
  return AsciiUpper(text).find(AsciiUpper(part)) != std::u16string::npos;
}

// Narrows the view in place, so the result points into the caller's text and must not outlive it.
std::u16string_view Trimmed(std::u16string_view text) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

ConnectionAttributes::ConnectionAttributes(std::u16string_view text) {
  text = Trimmed(text);
  // At most one prefix is dropped, compared without case: "odbc;DSN=x" leaves "DSN=x".
  for (std::u16string_view prefix : {std::u16string_view(u"OLEDB;"), std::u16string_view(u"ODBC;")}) {
    if (text.size() >= prefix.size() && SameAscii(text.substr(0, prefix.size()), prefix)) {
      text.remove_prefix(prefix.size());
      break;
    }
  }
  size_t i = 0;
  while (i < text.size()) {
    const size_t equals = text.find(u'=', i);
    const size_t semicolon = text.find(u';', i);
    // The next piece has no "=" before its ";", or no "=" is left. In "A;B=1" the piece "A" is
    // skipped and i moves to "B".
    if (equals == std::u16string_view::npos || (semicolon != std::u16string_view::npos && semicolon < equals)) {
      // A piece without "=" names nothing; skip it.
      if (semicolon == std::u16string_view::npos) break;
      i = semicolon + 1;
      continue;
    }
    const std::u16string key(Trimmed(text.substr(i, equals - i)));
    size_t j = equals + 1;
    while (j < text.size() && (text[j] == u' ' || text[j] == u'\t')) ++j;
    std::u16string value;
    const char16_t open = j < text.size() ? text[j] : u'\0';
    // A doubled closing character adds one and the copy goes on, so 'a''b' gives a'b. A quote that
    // is never closed takes the rest of the text.
    if (open == u'"' || open == u'\'' || open == u'{') {
      const char16_t close = open == u'{' ? u'}' : open;
      size_t k = j + 1;
      for (; k < text.size(); ++k) {
        if (text[k] == close) {
          if (k + 1 < text.size() && text[k + 1] == close) {
            value += close;
            ++k;
            continue;
          }
          break;
        }
        value += text[k];
      }
      // Braces belong to the value in ODBC ("Driver={SQL Server}" names the driver "SQL Server").
      const size_t end = text.find(u';', k);
      i = end == std::u16string_view::npos ? text.size() : end + 1;
    } else {
      const size_t end = text.find(u';', j);
      // An unquoted value ends at the next ";" and is trimmed, so "k = v ;" gives v.
      value = std::u16string(Trimmed(text.substr(j, (end == std::u16string_view::npos ? text.size() : end) - j)));
      i = end == std::u16string_view::npos ? text.size() : end + 1;
    }
    // A pair with an empty key, as in "=x", is ignored, and a repeated key keeps its first value.
    if (!key.empty()) AddMissing(key, value);
  }
}

std::optional<std::u16string> ConnectionAttributes::Find(std::u16string_view key) const {
  for (const Pair& pair : pairs_) {
    if (SameAscii(pair.key, key)) return pair.value;
  }
  return std::nullopt;
}

// A missing key and an empty value both give the empty text; only Has tells them apart.
std::u16string ConnectionAttributes::Value(std::u16string_view key) const { return Find(key).value_or(u""); }

void ConnectionAttributes::AddMissing(std::u16string_view key, std::u16string_view value) {
  if (!Has(key)) pairs_.push_back({std::u16string(key), std::u16string(value)});
}

}  // namespace tdl::ado
