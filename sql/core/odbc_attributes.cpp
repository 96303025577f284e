/*
 * Builds the attribute block for the ODBC installer: five key=value pairs in a fixed order, each
 * ended by NUL. Any value holding an embedded NUL makes the whole block refused.
 */
#include "sql/core/odbc_attributes.h"

#include <initializer_list>
#include <utility>

namespace tdl {

std::optional<std::u16string> SqlServerDsnAttributes(std::u16string_view server, std::u16string_view name,
                                                     std::u16string_view description,
                                                     std::u16string_view database, bool trusted) {
  const std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> pairs{
      {u"SERVER=", server},
      {u"DESCRIPTION=", description},
      {u"DSN=", name},
      {u"Trusted_Connection=", trusted ? u"Yes" : u"No"},
      {u"DATABASE=", database}};
  std::u16string list;
  for (const auto& [key, value] : pairs) {
    // A NUL inside a value would split its pair, so nothing is returned rather than a shortened
    // list.
    if (value.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    list.append(key).append(value).push_back(u'\0');
  }
  // The extra NUL after the last pair's terminator marks the end of the list: five terminators
  // plus this one.
  list.push_back(u'\0');
  return list;
}

}  // namespace tdl
