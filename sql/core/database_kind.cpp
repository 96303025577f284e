/*
 * Maps a kind to its display name by its index in the table, guarding against out-of-range values.
 */
#include "sql/core/database_kind.h"

#include <array>

namespace tdl {

std::u16string_view DatabaseKindName(DatabaseKind kind) {
  static constexpr std::array<std::u16string_view, 10> kNames{
      u"Unknown",      u"MS Excel", u"MS Access", u"MS Foxpro", u"MS VFP",
      u"MS SQLServer", u"MySQL",    u"InterBase", u"ODBC",      u"Paradox"};
  const auto index = static_cast<std::int16_t>(kind);
  // A negative stored kind, or one of 10 or more, gives "Unknown" instead of reading past the
  // table.
  if (index < 0 || static_cast<std::size_t>(index) >= kNames.size()) return kNames[0];
  return kNames[static_cast<std::size_t>(index)];
}

}  // namespace tdl
