// Connection profiles ("DBKEY" profiles): named connection settings kept in the table
// "DBConnect" of the companion product's database. Reading that table needs a database
// connection, so the reading itself sits behind DbKeyProfileReader; what is done with a row
// once it has been read is plain text work and lives here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sql/core/database_kind.h"

namespace tdl {

struct ConnectionEnvironment;

// One profile, filled by a lookup. The caller creates it empty.
struct ADBKey {
  std::u16string KeyName;   // the key, upper-cased
  std::u16string ConnText;  // first the profile's "Database", then the connection text built from it
  std::u16string PassDB;    // the profile's database password
  std::int32_t Kind = 0;    // a DatabaseKind, as the profile stores it
  std::u16string Tag;       // the profile's folder, for kinds 4 and 9
};

// Looks a profile up by key and leaves the connection text in `profile.ConnText`; returns the
// kind, None when there is no such profile or the companion database cannot be read.
//
// An implementation reads the row, applies the row's server settings, and then finishes with
// FinishDbKeyProfile below, passing an environment whose Profiles is null: a profile whose
// "Database" text names another profile is then not followed, so profiles cannot send the
// builder round in a circle.
class DbKeyProfileReader {
 public:
  virtual ~DbKeyProfileReader() = default;
  virtual DatabaseKind ReadDbKeyProfile(ADBKey& profile, std::u16string_view key, bool forQueryTable) = 0;
};

// The last step of a lookup, once `profile` holds the row that matched:
//   kinds 1, 2, 3 and 5: ConnText is built from the row's "Database" text and PassDB with
//     BuildConnectionString, and the kind is the one the builder gives;
//   kind 8: "OLEDB;" is put in front of ConnText for a query table;
//   kinds 4 and 9: ConnText becomes "ODBC;DBQ=" Tag ";DefaultDir=" Tag ";" ConnText;
//   any other kind leaves ConnText as read.
// Returns the resulting kind.
DatabaseKind FinishDbKeyProfile(ADBKey& profile, bool forQueryTable, const ConnectionEnvironment& environment);

}  // namespace tdl
