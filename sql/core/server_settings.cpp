/*
 * Fills a ServerSettings record from the caller's values, putting "(local)" in only when the
 * server name is empty.
 */
#include "sql/core/server_settings.h"

namespace tdl {

ServerSettings MakeServerSettings(std::u16string_view server, std::u16string_view userID,
                                  std::u16string_view password, bool winNT) {
  ServerSettings settings;
  settings.ServerName = server.empty() ? std::u16string(u"(local)") : std::u16string(server);
  settings.ServerUserID = userID;
  settings.ServerPassword = password;
  settings.ServerWinNT = winNT;
  return settings;
}

}  // namespace tdl
