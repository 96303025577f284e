// The connection settings that VBA reads and changes: the SQL Server settings, the worksheet
// header flag, key=value pairs of a source text and the path of the companion database.
#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/variant_args.h"
#include "sql/connection_settings.h"
#include "sql/core/property_value.h"
#include "sql/zentra_registry.h"

namespace tdl {
namespace {

// A Boolean argument in its 4-byte slot: true when its low byte is not 0 (VBA's True is -1).
bool BooleanArgument(LONG value) { return (value & 0xFF) != 0; }

// An 8-bit Boolean result: 1 or 0, with the other bits of the 32-bit value cleared.
LONG BooleanResult(bool value) { return value ? 1 : 0; }

VARIANT* TextResult(VARIANT* result, std::u16string_view text) {
  return TextExport(result, [&](ResultSlot& slot) { slot.SetText(text); });
}

}  // namespace
}  // namespace tdl

using namespace tdl;

// The server text, or "(local)" when it is empty, the user and the password, all taken as text,
// and the authentication mode. A value that cannot be taken as text changes nothing.
TDL_EXPORT(void, SetServer, (VARIANT server, VARIANT userID, VARIANT password, LONG winNT)) {
  ProcedureExport([&] {
    ArgCopy serverArg(server);
    ArgCopy userArg(userID);
    ArgCopy passwordArg(password);
    SetServerSettings(
        MakeServerSettings(serverArg.Text(), userArg.Text(), passwordArg.Text(), BooleanArgument(winNT)));
  });
}

TDL_EXPORT(VARIANT*, GetServer, (VARIANT * result)) {
  return TextResult(result, CurrentServerSettings().ServerName);
}
TDL_EXPORT(VARIANT*, GetSvrUserID, (VARIANT * result)) {
  return TextResult(result, CurrentServerSettings().ServerUserID);
}
TDL_EXPORT(VARIANT*, GetSvrPass, (VARIANT * result)) {
  return TextResult(result, CurrentServerSettings().ServerPassword);
}
TDL_EXPORT(LONG, IsAuthSvrWinNT, ()) {
  return ScalarExport<LONG>(0, [] { return BooleanResult(CurrentServerSettings().ServerWinNT); });
}

// True: the first row of a worksheet holds data ("HDR=NO;").
TDL_EXPORT(void, SetExcelHDR, (LONG value)) {
  ProcedureExport([&] { SetExcelNoHeader(BooleanArgument(value)); });
}
TDL_EXPORT(LONG, GetExcelHDR, ()) {
  return ScalarExport<LONG>(0, [] { return BooleanResult(ExcelNoHeader()); });
}

TDL_EXPORT(VARIANT*, GetPropertyValue, (VARIANT * result, VARIANT text, VARIANT key)) {
  return TextExport(result, [&](ResultSlot& slot) {
    ArgCopy textArg(text);
    ArgCopy keyArg(key);
    slot.SetText(tdl::GetPropertyValue(textArg.Text(), keyArg.Text()));
  });
}

TDL_EXPORT(VARIANT*, GetPathZentra, (VARIANT * result)) {
  return TextExport(result, [&](ResultSlot& slot) { slot.SetText(ZentraDatabasePath()); });
}
