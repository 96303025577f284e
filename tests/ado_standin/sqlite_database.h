// One SQLite connection of the stand-in, and the rows of a statement read into memory with the
// ADO type of each column.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/double/owned_variant.h"

struct sqlite3;

namespace tdl::ado {

// ADO's DataTypeEnum values that the stand-in gives its fields.
constexpr long kAdInteger = 3;
constexpr long kAdDouble = 5;
constexpr long kAdCurrency = 6;
constexpr long kAdDate = 7;
constexpr long kAdBoolean = 11;
constexpr long kAdVarWChar = 202;

struct ResultColumn {
  std::u16string name;
  long type = kAdVarWChar;
};

struct ResultTable {
  std::vector<ResultColumn> columns;
  std::vector<office::OwnedVariant> cells;  // row after row
  size_t RowCount() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
  const VARIANT& At(size_t row, size_t column) const { return cells[row * columns.size() + column].Get(); }
};

// Why SQLite refused a statement or a file: its result code and message.
struct SqliteFailure {
  int code;
  std::u16string message;
};

class Database {
 public:
  // Opens an existing database file (SqliteFailure when it cannot); ":memory:" opens an empty one.
  static std::shared_ptr<Database> Open(std::u16string_view path, bool create = false);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Makes the database file at `path` reachable under `schema`.
  void Attach(std::u16string_view schema, std::u16string_view path);
  // Whether the main database has a table of that name (any letter case).
  bool HasTable(std::u16string_view name);
  // Runs one statement and reads all its rows; a statement that gives no rows gives no columns.
  ResultTable Query(std::u16string_view statement);
  // Runs statements separated by ";" (fixtures).
  void Script(std::u16string_view statements);
  // Rows changed by the last statement.
  long Changes() const;

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  [[noreturn]] void Fail(int code) const;
  sqlite3* db_;
};

// The Variant of an ISO date text ("2008-09-28", "2008-09-28 13:05:00"); false when it is none.
bool VariantDateOfIso(std::u16string_view text, DATE* out);

}  // namespace tdl::ado
