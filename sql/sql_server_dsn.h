// Registering the ODBC data source through which Excel query tables reach SQL Server.
//
// Header-only so that the Wine tests run this very code against the test prefix's ODBC installer.
#pragma once

#include <windows.h>
#include <odbcinst.h>

#include <optional>
#include <string>
#include <string_view>

#include "frame/text.h"
#include "sql/core/odbc_attributes.h"

namespace tdl {

// The data source that query tables use, with the driver and description it is registered with.
inline constexpr char16_t kSqlServerDsnName[] = u"ODBCSQLSERVER";
inline constexpr char16_t kSqlServerDsnDescription[] = u"ODBC SQLServer For Tandelo";
inline constexpr char16_t kSqlServerDriver[] = u"SQL Server";

// Asks the ODBC installer to carry out `request` (1 adds a data source) for the driver
// "SQL Server", without a parent window, with the attributes SERVER, DESCRIPTION, DSN,
// Trusted_Connection and DATABASE. Returns the installer's result; false without asking when a
// value holds a NUL character.
inline bool RegisterSqlServerDsn(std::u16string_view server, std::u16string_view name,
                                 std::u16string_view description, std::u16string_view database, bool trusted,
                                 WORD request) {
  const std::optional<std::u16string> attributes =
      SqlServerDsnAttributes(server, name, description, database, trusted);
  if (!attributes) return false;
  return SQLConfigDataSourceW(nullptr, request, AsWide(kSqlServerDriver), AsWide(attributes->c_str())) != FALSE;
}

}  // namespace tdl
