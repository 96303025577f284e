// Connection texts from source texts, with the library's own settings, the file system and the
// connection profiles of the companion database.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "sql/core/connection_string.h"

namespace tdl {

// A password given as a Variant: Empty, Null and a missing argument mean no password; anything
// else is taken as text (and throws when it cannot be). The empty text also means no password.
std::u16string PasswordText(const VARIANT& password);

// BuildConnectionString of the core with the current server settings and header flag, the file
// system and the companion database's profiles ("DBKEY" source texts).
BuiltConnection BuildConnectionString(std::u16string_view source, const VARIANT& password, bool forQueryTable);

// FinishDbKeyProfile of the core with the current settings and the file system.
DatabaseKind FinishProfileWithSettings(ADBKey& profile, bool forQueryTable);

}  // namespace tdl
