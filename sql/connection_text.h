// Connection texts from source texts, with the library's own settings, the file system and the
// connection profiles of the companion database.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "sql/core/connection_string.h"

namespace tdl {

// The profile lookup ("DBKEY" source texts). Until a reader is installed, every profile key gives
// the kind None and an empty connection text, as a lookup that finds nothing does. The reader
// that opens the companion database installs itself here; null puts the default back.
void InstallDbKeyProfileReader(DbKeyProfileReader* reader);
DbKeyProfileReader& CurrentDbKeyProfileReader();

// A password given as a Variant: Empty, Null and a missing argument mean no password; anything
// else is taken as text (and throws when it cannot be). The empty text also means no password.
std::u16string PasswordText(const VARIANT& password);

// BuildConnectionString of the core with the current server settings and header flag, the file
// system and the installed profile reader.
BuiltConnection BuildConnectionString(std::u16string_view source, const VARIANT& password, bool forQueryTable);

}  // namespace tdl
