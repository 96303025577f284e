// Reading one key=value pair out of a text such as "DBKEY=Sales;FILE=C:\Data\a.xls;".
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// The value of the pair that starts at the first occurrence of `key` in `text`, trimmed of blanks
// and control characters; the empty text when there is none. Plain substring work:
//   - the key is found as written (letter case counts), anywhere, also inside a longer word, so
//     "FILE" also finds "FILEX=1;";
//   - the pair runs from the key to the first ";" at or after it; a pair that no ";" closes is
//     not found;
//   - the value is what follows the first "=" of the pair; a pair without "=" gives nothing.
// An empty key is never found.
std::u16string GetPropertyValue(std::u16string_view text, std::u16string_view key);

}  // namespace tdl
