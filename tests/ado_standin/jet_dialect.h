// The Access (Jet/ACE) SQL dialect rewritten into SQLite's, token by token, outside string
// literals:
//   #09/28/08#, #9/28/2008 13:05#, #2008-09-28#   -> '2008-09-28', '2008-09-28 13:05:00'
//                                                    (dates are stored as ISO texts; two-digit
//                                                    years 00-29 are 20xx, 30-99 are 19xx)
//   "text"                                        -> 'text' (Jet reads double quotes as a literal)
//   a & b                                         -> a || b
//   TRUE, FALSE                                   -> -1, 0
//   a MOD b                                       -> a % b
//   DISTINCTROW                                   -> DISTINCT
//   SELECT TOP n ...                              -> SELECT ... LIMIT n
//   [Sheet1$A1:C9]                                -> [Sheet1$] (the sheet's table; the cell area is
//                                                    not applied)
// [Bracketed] names, IIF, and the functions that the stand-in registers (nz, ucase, lcase, len,
// mid, left, right, cstr, cint, clng, cdbl, val, year, month, day, now, isnull, int) pass as they
// are. SQL Server text goes through `RewriteSqlServer`, which only turns TOP n into LIMIT n.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tdl::ado {

std::u16string RewriteJet(std::u16string_view statement);
std::u16string RewriteSqlServer(std::u16string_view statement);

// "2008-09-28" or "2008-09-28 13:05:00" for the inside of a Jet date literal ("09/28/08",
// "9/28/2008 1:05 PM", "2008-09-28"); nothing when it is not a date.
std::optional<std::u16string> IsoDateOfJetLiteral(std::u16string_view literal);

}  // namespace tdl::ado
