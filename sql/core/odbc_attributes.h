// The attribute list that the ODBC installer takes when it adds the SQL Server data source of
// the Excel query tables: "KEY=value" pairs, each ended by a NUL character, the list ended by a
// further NUL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tdl {

// "SERVER=" server, "DESCRIPTION=" description, "DSN=" name, "Trusted_Connection=" "Yes" or "No",
// "DATABASE=" database, in that order. Nothing when a value holds a NUL character, which would
// end its pair early and let the rest of the value pass for another attribute.
std::optional<std::u16string> SqlServerDsnAttributes(std::u16string_view server, std::u16string_view name,
                                                     std::u16string_view description,
                                                     std::u16string_view database, bool trusted);

}  // namespace tdl
