// Rewriting the row-number marker RECNO() of a select list into constant
// columns, which the worksheet writer later fills with 1, 2, 3, ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdl {

struct RecNoRewrite {
  std::u16string Text;                // the rewritten select list or statement
  std::int32_t Count = 0;             // number of RECNO() columns rewritten
  std::vector<std::int32_t> Positions;  // their 0-based item numbers in the select list
};

// Rewrites a select list. The list is trimmed; when it is blank or holds no
// "RECNO()" (any letter case) it comes back as given, with a count of 0.
// Otherwise every "'RECNO()'" becomes "RECNO()", and the list is cut at every
// comma (commas inside calls too) into items numbered from 0. Each item that
// holds "RECNO()" is replaced, at its first occurrence in the list and
// ignoring case, by
//   "0 AS " + the item from the blank after " AS " on (the alias as written,
//   so two blanks follow AS), when the item holds " AS ";
//   "0 AS RECNO_" + (item number + 1) otherwise.
// The replaced text includes the blank that followed the item's comma:
//   "RECNO(), Name, RECNO() AS Stt" -> "0 AS RECNO_1, Name,0 AS  Stt", positions 0 and 2.
RecNoRewrite RewriteRecNo(std::u16string_view selectList);

// Rewrites the select list of `sql` with RewriteRecNo and, when it held
// RECNO() columns, replaces every occurrence of the original select list in
// the statement (ignoring case) by the rewritten one.
RecNoRewrite RewriteRecNoInSql(std::u16string_view sql);

}  // namespace tdl
