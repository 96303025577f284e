// Parenthesising chained joins of a table source for the Access engine.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// `sql` with its table source rewritten so that every join after the first
// wraps what comes before it in parentheses, as the Access engine wants:
//   A INNER JOIN B ON k1 LEFT JOIN C ON k2
//   -> (A INNER JOIN B ON k1) LEFT JOIN C ON k2
// The join keywords are "INNER JOIN", "LEFT JOIN", "RIGHT JOIN" and
// "FULL JOIN", found anywhere (ignoring case). The pieces between them are
// trimmed; a piece that follows text ending in ")" is appended with a blank
// and no new parentheses, so a table source that is already parenthesised
// comes back as it was. The rewritten table source replaces the first
// occurrence of the original one in the statement (ignoring case). A
// statement without a table source, or whose table source is unchanged, comes
// back unchanged.
std::u16string ConvertJOIN(std::u16string_view sql);

}  // namespace tdl
