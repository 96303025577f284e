/*
 * Holds both settings in file-local variables that are read and replaced only through these four
 * functions, with no locking.
 */
#include "sql/connection_settings.h"

#include <utility>

namespace tdl {
namespace {

ServerSettings g_server;
bool g_excelNoHeader = false;

}  // namespace

const ServerSettings& CurrentServerSettings() { return g_server; }
void SetServerSettings(ServerSettings settings) { g_server = std::move(settings); }

bool ExcelNoHeader() { return g_excelNoHeader; }
void SetExcelNoHeader(bool noHeader) { g_excelNoHeader = noHeader; }

}  // namespace tdl
