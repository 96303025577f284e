/*
 * Looks up a DBKEY's connection profile in the DBConnect table of the companion Access database
 * over ADO. ReadDbKeyProfile opens the database with its password and opens the table as a static
 * recordset. It then uses Find to move to the row whose DBKEY matches the upper-cased key. It
 * copies that row into the profile and into the library's server settings, and
 * FinishProfileWithSettings completes the profile. The Field helpers read one column of the
 * current row, turning Null or Empty into an empty or zero value first, because those cannot be
 * converted. One reader object lives in a function-local static.
 */
#include "sql/db_key_profiles.h"

#include "frame/boundary.h"
#include "frame/text.h"
#include "sql/ado.h"
#include "sql/connection_messages.h"
#include "sql/connection_settings.h"
#include "sql/connection_text.h"
#include "sql/connections.h"
#include "sql/core/server_settings.h"
#include "sql/core/sql_literals.h"
#include "sql/core/sql_text_ops.h"
#include "sql/file_system_paths.h"
#include "sql/recordsets.h"
#include "sql/zentra_registry.h"
#include "vietnamese/core/conversions.h"
#include "vietnamese/core/tcvn3_literal.h"

namespace tdl {
namespace {

constexpr auto kCompanionMissing = Tcvn3Literal(u"Lỗi không tìm thấy tệp ");
constexpr auto kCompanionMissingTitle = Tcvn3Literal(u"Thiếu tệp hệ thống.");
constexpr auto kCompanionNotOpened = Tcvn3Literal(u"Không kết nối được với CSDL Zentra.mdb");
constexpr auto kKeyNotFound = Tcvn3Literal(u"Không tìm được DBKEY ");

// A field of the current row as text; Null and Empty give the empty text.
std::u16string FieldText(IDispatch* recordset, const char16_t* name) {
  ScopedVariant value;
  FieldValue(recordset, BstrArg(name), value.Get());
  // Null and Empty are answered before the conversion, so only real values are converted in place
  // to a BSTR.
  if (value.Type() == VT_NULL || value.Type() == VT_EMPTY) return {};
  ThrowIfFailed(VariantChangeType(value.Get(), value.Get(), 0, VT_BSTR));
  return std::u16string(BstrView(V_BSTR(value.Get())));
}

LONG FieldLong(IDispatch* recordset, const char16_t* name) {
  ScopedVariant value;
  FieldValue(recordset, BstrArg(name), value.Get());
  if (value.Type() == VT_NULL || value.Type() == VT_EMPTY) return 0;
  ThrowIfFailed(VariantChangeType(value.Get(), value.Get(), 0, VT_I4));
  return V_I4(value.Get());
}

bool FieldBool(IDispatch* recordset, const char16_t* name) {
  ScopedVariant value;
  FieldValue(recordset, BstrArg(name), value.Get());
  if (value.Type() == VT_NULL || value.Type() == VT_EMPTY) return false;
  ThrowIfFailed(VariantChangeType(value.Get(), value.Get(), 0, VT_BOOL));
  return V_BOOL(value.Get()) != VARIANT_FALSE;
}

class CompanionProfiles : public DbKeyProfileReader {
 public:
  DatabaseKind ReadDbKeyProfile(ADBKey& profile, std::u16string_view key, bool forQueryTable) override {
    profile.ConnText.clear();
    const std::u16string path = ZentraDatabasePath();
    const FileSystemPaths paths;
    if (!paths.FileExists(path)) {
      ShowErrorMessage(QuotedNameMessage(kCompanionMissing, path), Tcvn3ToUnicodeText(kCompanionMissingTitle));
      return DatabaseKind::None;
    }
    ScopedVariant password;
    V_VT(password.Get()) = VT_BSTR;
    V_BSTR(password.Get()) = Bstr(CompanionDatabasePassword()).Release();
    ComPtr<IDispatch> connection = GetConnDB(path, *password, false);
    if (connection.Get() == nullptr || AdoState(connection.Get()) != kAdStateOpen) {
      ShowTcvn3ErrorMessage(kCompanionNotOpened, u"Error");
      return DatabaseKind::None;
    }
    ComPtr<IDispatch> recordset =
        GetRS(u"DBConnect", connection.Get(), kAdCmdUnknown, kAdLockBatchOptimistic, kAdOpenStatic, true);
    // The connection was opened, so it is closed before giving up.
    if (recordset.Get() == nullptr) {
      CloseConnection(connection.Get());
      return DatabaseKind::None;
    }
    profile.KeyName = sqltext::AsciiUpper(key);
    bool found = false;
    const bool read = RunContained([&] {
      // MoveFirst runs only when the recordset is not both at BOF and at EOF, that is, when it
      // holds rows; ADO raises an error on MoveFirst over an empty recordset.
      if (!AdoBool(recordset.Get(), u"BOF") || !AdoBool(recordset.Get(), u"EOF")) AdoCall(recordset.Get(), u"MoveFirst");
      // The key goes in as a quoted literal with any quote doubled, so a key O'B gives
      // DBKEY='O''B' and stays inside the criterion.
      const std::u16string criterion = u"DBKEY=" + SqlTextLiteral(profile.KeyName);
      AdoCall(recordset.Get(), u"Find", {BstrArg(criterion), LongArg(0), LongArg(kAdSearchForward)});
      // After a forward Find, EOF means no row matched; `found` stays false.
      if (AdoBool(recordset.Get(), u"EOF")) return;
      found = true;
      profile.ConnText = FieldText(recordset.Get(), u"Database");
      profile.Kind = FieldLong(recordset.Get(), u"Type");
      const bool winNT = FieldBool(recordset.Get(), u"WinNT");
      SetServerSettings(MakeServerSettings(FieldText(recordset.Get(), u"Server"), FieldText(recordset.Get(), u"UserName"),
                                           FieldText(recordset.Get(), u"Password"), winNT));
      profile.PassDB = FieldText(recordset.Get(), u"PassDB");
      profile.Tag = FieldText(recordset.Get(), u"Tag");
    });
    // The recordset is closed before its connection, on every path that reaches here.
    CloseRecordset(recordset.Get());
    CloseConnection(connection.Get());
    // When `read` is false the lookup did not complete, and no key message is shown here. In every
    // failing case the profile's connection text and kind are reset before None is returned.
    if (!read || !found) {
      if (read) ShowErrorMessage(QuotedNameMessage(kKeyNotFound, key), u"DBKEY ERROR");
      profile.ConnText.clear();
      profile.Kind = 0;
      return DatabaseKind::None;
    }
    return FinishProfileWithSettings(profile, forQueryTable);
  }
};

}  // namespace

DbKeyProfileReader& CompanionDbKeyProfileReader() {
  // A function-local static gives one reader for every caller, created on the first call.
  static CompanionProfiles reader;
  return reader;
}

}  // namespace tdl
