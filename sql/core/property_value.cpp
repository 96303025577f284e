/*
 * Finds `key`, then the first ";" at or after it, and returns the trimmed text after that pair's
 * first "="; a failure at any step gives the empty text.
 */
#include "sql/core/property_value.h"

#include "sql/core/sql_text_ops.h"

namespace tdl {

std::u16string GetPropertyValue(std::u16string_view text, std::u16string_view key) {
  const std::size_t keyPos = sqltext::FindFrom(key, text, 1);
  // FindFrom positions are 1-based, so 0 means the key is absent.
  if (keyPos == 0) return {};
  const std::size_t closing = sqltext::FindFrom(u";", text, keyPos);
  if (closing == 0) return {};
  const std::u16string_view pair = sqltext::Between(text, keyPos, closing);
  const std::size_t equals = pair.find(u'=');
  if (equals == std::u16string_view::npos) return {};
  return std::u16string(sqltext::Trim(pair.substr(equals + 1)));
}

}  // namespace tdl
