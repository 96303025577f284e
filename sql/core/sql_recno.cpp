/*
 * Turns each RECNO() item of a select list into a constant "0 AS name" column and records the item
 * numbers where they stood. RewriteRecNo cuts the list at every comma and replaces each marked
 * item where it first occurs in the working list. RewriteRecNoInSql takes the select clause from
 * GetClause, rewrites it and puts it back into the statement.
 */
#include "sql/core/sql_recno.h"

#include <string>

#include "sql/core/sql_clauses.h"
#include "sql/core/sql_text_ops.h"

namespace tdl {

namespace {

constexpr std::u16string_view kMarker = u"RECNO()";

std::u16string DecimalText(std::int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The constant column that replaces the RECNO() item numbered `index`.
std::u16string ConstantColumn(std::u16string_view item, std::int32_t index) {
  const std::size_t as = sqltext::FindFrom(u" AS ", sqltext::AsciiUpper(item), 1);
  if (as != 0) {
    // From the blank after AS: " AS " spans positions as .. as + 3.
    return u"0 AS " + std::u16string(sqltext::Between(item, as + 3, item.size() + 1));
  }
  return u"0 AS RECNO_" + DecimalText(index + 1);
}

}  // namespace

RecNoRewrite RewriteRecNo(std::u16string_view selectList) {
  RecNoRewrite rewrite;
  const std::u16string_view trimmed = sqltext::Trim(selectList);
  if (trimmed.empty() || !sqltext::ContainsIgnoreCase(trimmed, kMarker)) {
    rewrite.Text.assign(selectList);
    return rewrite;
  }

  std::u16string list = sqltext::ReplaceAllIgnoreCase(trimmed, u"'RECNO()'", kMarker);
  std::u16string items = list;
  // The trailing comma closes the last item, so the comma loop also visits it.
  if (items.back() != u',') items.push_back(u',');

  std::int32_t index = 0;
  std::size_t start = 1;
  // `index` advances in the loop's step expression, so items skipped by `continue` are still
  // counted. The loop ends when FindFrom reports 0, meaning no comma is left.
  for (std::size_t comma = sqltext::FindFrom(u",", items, start); comma != 0;
       comma = sqltext::FindFrom(u",", items, start), ++index) {
    const std::u16string_view item = sqltext::Between(items, start, comma);
    start = comma + 1;
    if (!sqltext::ContainsIgnoreCase(item, kMarker)) continue;
    rewrite.Positions.push_back(index);
    const std::size_t at = sqltext::FindFrom(sqltext::AsciiUpper(item), sqltext::AsciiUpper(list), 1);
    if (at != 0) {
      // `at` is 1-based, so at - 1 is the 0-based start of the item's first match in the list as
      // it now stands.
      list.replace(at - 1, item.size(), ConstantColumn(item, index));
      ++rewrite.Count;
    }
  }
  rewrite.Text = std::move(list);
  return rewrite;
}

RecNoRewrite RewriteRecNoInSql(std::u16string_view sql) {
  const std::u16string selectList = GetClause(SqlClause::Select, sql);
  RecNoRewrite rewrite = RewriteRecNo(selectList);
  if (rewrite.Count > 0) {
    rewrite.Text = sqltext::ReplaceAllIgnoreCase(sql, selectList, rewrite.Text);
  } else {
    rewrite.Text.assign(sql);
  }
  return rewrite;
}

}  // namespace tdl
