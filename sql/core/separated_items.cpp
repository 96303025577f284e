/*
 * Walks the text from one separator to the next, keeping each non-empty stretch before a
 * separator; whatever follows the last separator is dropped.
 */
#include "sql/core/separated_items.h"

namespace tdl {

std::vector<std::u16string> SeparatorClosedItems(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string> items;
  if (separator.empty()) return items;
  size_t start = 0;
  for (size_t found = text.find(separator); found != std::u16string_view::npos;
       found = text.find(separator, start)) {
    if (found > start) items.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  return items;
}

}  // namespace tdl
