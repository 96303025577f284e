// The SQL Server settings that connection texts for a SQL Server database are built from.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

struct ServerSettings {
  std::u16string ServerName = u"(Local)";
  std::u16string ServerUserID;
  std::u16string ServerPassword;
  bool ServerWinNT = true;  // Windows authentication when true
};

// The settings that SetServer stores: an empty server name becomes "(local)" (in lower case,
// unlike the value at load); the other values are kept as given.
ServerSettings MakeServerSettings(std::u16string_view server, std::u16string_view userID,
                                  std::u16string_view password, bool winNT);

}  // namespace tdl
