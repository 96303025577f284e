// The profile lookup of "DBKEY" source texts: the table "DBConnect" of the companion database
// "Zentra.mdb", opened through ADO like any Access file.
#pragma once

#include "sql/core/db_key_profile.h"

namespace tdl {

// The reader that every "DBKEY" source text goes to. A lookup:
//   - shows "Lỗi không tìm thấy tệp "path"." (title "Thiếu tệp hệ thống.") when the companion
//     database is missing, "Không kết nối được với CSDL Zentra.mdb" (title "Error") when it
//     cannot be opened, and "Không tìm được DBKEY "key"." (title "DBKEY ERROR") when no row has
//     the key; each gives None with an empty connection text;
//   - finds the row whose DBKEY equals the upper-cased key (the key goes into the search
//     criterion as an escaped text literal), makes the row's Server, UserName, Password and
//     WinNT the library's server settings, and finishes with FinishDbKeyProfile;
//   - closes what it opened.
DbKeyProfileReader& CompanionDbKeyProfileReader();

}  // namespace tdl
