// Items of a text in which every item is closed by a separator ("a;b;c;"), as the array helpers
// split a property text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdl {

// The items from the start of `text` up to each occurrence of `separator`, untrimmed, in order.
// Letter case counts. An empty item (two separators in a row, or one at the start) is not an
// item, and the text after the last separator is not an item either. An empty separator is never
// found, so it gives no items.
std::vector<std::u16string> SeparatorClosedItems(std::u16string_view text, std::u16string_view separator);

}  // namespace tdl
