// The SQL clause splitter for VBA: one clause of a statement, a clause chosen by key, and the
// table source rewritten for the Access engine.
#include <optional>

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/variant_args.h"
#include "sql/core/sql_clauses.h"
#include "sql/core/sql_join.h"

namespace tdl {
namespace {

// The statement taken as text; the clause body, or the empty text when its keyword is absent.
VARIANT* ClauseExport(VARIANT* result, const VARIANT& sql, SqlClause clause) {
  return TextExport(result, [&](ResultSlot& slot) {
    ArgCopy arg(sql);
    slot.SetText(GetClause(clause, arg.Text()));
  });
}

void SetEmpty(ResultSlot& slot) {
  VARIANT empty;
  VariantInit(&empty);
  slot.Set(empty);
}

}  // namespace
}  // namespace tdl

using namespace tdl;

TDL_EXPORT(VARIANT*, GetSELECT, (VARIANT * result, VARIANT sql)) {
  return ClauseExport(result, sql, SqlClause::Select);
}
// Also listed as GetFROM: the same operation.
TDL_EXPORT(VARIANT*, GetTableSource, (VARIANT * result, VARIANT sql)) {
  return ClauseExport(result, sql, SqlClause::From);
}
TDL_EXPORT(VARIANT*, GetWHERE, (VARIANT * result, VARIANT sql)) {
  return ClauseExport(result, sql, SqlClause::Where);
}
TDL_EXPORT(VARIANT*, GetHAVING, (VARIANT * result, VARIANT sql)) {
  return ClauseExport(result, sql, SqlClause::Having);
}
TDL_EXPORT(VARIANT*, GetGROUPBY, (VARIANT * result, VARIANT sql)) {
  return ClauseExport(result, sql, SqlClause::GroupBy);
}
TDL_EXPORT(VARIANT*, GetORDERBY, (VARIANT * result, VARIANT sql)) {
  return ClauseExport(result, sql, SqlClause::OrderBy);
}

// Key: "SELECT", "FROM", "WHERE", "HAVING", "GROUPBY" or "ORDERBY" in any letter case. Any other
// key, and any failure, leaves the result Empty.
TDL_EXPORT(VARIANT*, GetValueKeySQL, (VARIANT * result, VARIANT sql, VARIANT key)) {
  return VariantExport(
      result,
      [&](ResultSlot& slot) {
        ArgCopy keyArg(key);
        const std::optional<SqlClause> clause = ClauseForKey(keyArg.Text());
        if (!clause) return SetEmpty(slot);
        ArgCopy sqlArg(sql);
        slot.SetText(GetClause(*clause, sqlArg.Text()));
      },
      SetEmpty);
}

TDL_EXPORT(VARIANT*, ConvertJOIN, (VARIANT * result, VARIANT sql)) {
  return TextExport(result, [&](ResultSlot& slot) {
    ArgCopy arg(sql);
    slot.SetText(tdl::ConvertJOIN(arg.Text()));
  });
}
