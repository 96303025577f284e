// The process-wide settings that connection texts depend on: the SQL Server settings and the
// worksheet header flag. Plain data for Office's one user-interface thread; they get their values
// at load and are never saved.
#pragma once

#include "sql/core/server_settings.h"

namespace tdl {

// "(Local)", no user, no password, Windows authentication, until SetServerSettings changes them.
const ServerSettings& CurrentServerSettings();
void SetServerSettings(ServerSettings settings);

// True when the first row of a worksheet holds data rather than column names ("HDR=NO;").
// False at load.
bool ExcelNoHeader();
void SetExcelNoHeader(bool noHeader);

}  // namespace tdl
