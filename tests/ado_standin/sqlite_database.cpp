#include "tests/ado_standin/sqlite_database.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>

#include "tests/ado_standin/connection_attributes.h"
#include "tests/double/joined_text.h"
#include "tests/double/sql_quoting.h"

namespace tdl::ado {
namespace {

using office::OwnedVariant;

// SQLite hands back null for a NULL value, so this yields the empty text instead of constructing
// from a null pointer.
std::u16string Text16(const void* text) {
  return text == nullptr ? std::u16string() : std::u16string(static_cast<const char16_t*>(text));
}

// Returns 0 for a column with no declared type, such as an expression, which tells Query to type
// it from its data. The checks run in this order, so "DATETIME" is a date through "TIME", "BIGINT"
// is an integer and "VARCHAR" is text; any other declared type falls back to text.
long TypeOfDeclared(std::u16string_view declared) {
  const std::u16string d = AsciiUpper(declared);
  auto has = [&](std::u16string_view part) { return d.find(part) != std::u16string::npos; };
  if (d.empty()) return 0;
  if (has(u"BOOL") || has(u"BIT") || has(u"YESNO")) return kAdBoolean;
  if (has(u"DATE") || has(u"TIME")) return kAdDate;
  if (has(u"CURRENCY") || has(u"MONEY")) return kAdCurrency;
  if (has(u"INT")) return kAdInteger;
  if (has(u"CHAR") || has(u"TEXT") || has(u"CLOB") || has(u"MEMO")) return kAdVarWChar;
  if (has(u"REAL") || has(u"FLOA") || has(u"DOUB") || has(u"NUM") || has(u"DEC")) return kAdDouble;
  return kAdVarWChar;
}

// An integer that does not fit in 32 bits, such as 5000000000, is typed kAdDouble because VT_I4
// cannot hold it.
long TypeOfStorage(int storage, sqlite3_int64 integer) {
  switch (storage) {
    case SQLITE_INTEGER: return integer >= INT32_MIN && integer <= INT32_MAX ? kAdInteger : kAdDouble;
    case SQLITE_FLOAT: return kAdDouble;
    default: return kAdVarWChar;
  }
}

// Converts one cell to the column's ADO type where the stored value allows it; otherwise it breaks
// out of the switch to the fallback after it. NULL is always VT_NULL, whatever the type.
OwnedVariant CellOf(sqlite3_stmt* statement, int column, long type) {
  OwnedVariant cell;
  VARIANT* v = cell.Out();
  const int storage = sqlite3_column_type(statement, column);
  if (storage == SQLITE_NULL) {
    V_VT(v) = VT_NULL;
    return cell;
  }
  // The double is read for every storage class, but the text only for TEXT.
  const double number = sqlite3_column_double(statement, column);
  const std::u16string text = storage == SQLITE_TEXT ? Text16(sqlite3_column_text16(statement, column)) : u"";
  switch (type) {
    case kAdInteger: {
      const sqlite3_int64 n = sqlite3_column_int64(statement, column);
      // An integer column holding text or an oversized value, for example 'x' after a first value
      // of 5, drops to the fallback and keeps its own Variant type.
      if (storage == SQLITE_INTEGER && n >= INT32_MIN && n <= INT32_MAX) {
        V_VT(v) = VT_I4;
        V_I4(v) = static_cast<LONG>(n);
        return cell;
      }
      break;
    }
    case kAdBoolean:
      V_VT(v) = VT_BOOL;
      // Text counts as true only for "TRUE" (any case), "-1" or "1"; a number counts as true when
      // it is non-zero.
      V_BOOL(v) = storage == SQLITE_TEXT ? (SameAscii(text, u"TRUE") || text == u"-1" || text == u"1" ? VARIANT_TRUE
                                                                                                      : VARIANT_FALSE)
                  : number != 0 ? VARIANT_TRUE
                                : VARIANT_FALSE;
      return cell;
    case kAdDate:
      if (storage == SQLITE_TEXT) {
        DATE date = 0;
        // Date text that VariantDateOfIso cannot parse falls through and stays a BSTR.
        if (VariantDateOfIso(text, &date)) {
          V_VT(v) = VT_DATE;
          V_DATE(v) = date;
          return cell;
        }
      } else {
        V_VT(v) = VT_DATE;
        // A numeric value is taken to be an automation DATE already: days since 1899-12-30, with
        // the time as the fraction.
        V_DATE(v) = number;
        return cell;
      }
      break;
    case kAdCurrency:
      if (storage != SQLITE_TEXT) {
        V_VT(v) = VT_CY;
        // CY is a fixed-point integer scaled by 10000, so 12.345 becomes 123450 after rounding.
        V_CY(v).int64 = static_cast<LONGLONG>(std::llround(number * 10000.0));
        return cell;
      }
      break;
    case kAdVarWChar:
      if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) {
        V_VT(v) = VT_BSTR;
        // SQLite renders the number as text here, so an integer 7 in a text column becomes "7".
        V_BSTR(v) = office::NewText(Text16(sqlite3_column_text16(statement, column)));
        return cell;
      }
      break;
    default:
      break;
  }
  // Fallback for every case that broke out of the switch: text and blobs become a BSTR, numbers a
  // VT_R8.
  if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
    V_VT(v) = VT_BSTR;
    V_BSTR(v) = office::NewText(text);
  } else {
    V_VT(v) = VT_R8;
    V_R8(v) = number;
  }
  return cell;
}

// The functions of the Access dialect that SQLite lacks.
void ResultText(sqlite3_context* context, const std::u16string& text) {
  // The length is given in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the
  // text, since the string is gone when the function returns.
  sqlite3_result_text16(context, text.data(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
}
std::u16string ArgText(sqlite3_value* value) { return Text16(sqlite3_value_text16(value)); }

void Nz(sqlite3_context* c, int n, sqlite3_value** v) {
  // With one argument, a Null becomes 0; with two, it becomes the second argument.
  if (sqlite3_value_type(v[0]) != SQLITE_NULL) sqlite3_result_value(c, v[0]);
  else if (n > 1) sqlite3_result_value(c, v[1]);
  else sqlite3_result_int(c, 0);
}
// Follows the Access convention of -1 for True.
void IsNullFn(sqlite3_context* c, int, sqlite3_value** v) { sqlite3_result_int(c, sqlite3_value_type(v[0]) == SQLITE_NULL ? -1 : 0); }
template <bool kUpper>
void ChangeCase(sqlite3_context* c, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
  std::u16string text = ArgText(v[0]);
  if (!text.empty()) {
    // Case conversion follows the Windows rules for the whole UTF-16 buffer in place.
    if (kUpper) CharUpperBuffW(reinterpret_cast<LPWSTR>(text.data()), static_cast<DWORD>(text.size()));
    else CharLowerBuffW(reinterpret_cast<LPWSTR>(text.data()), static_cast<DWORD>(text.size()));
  }
  ResultText(c, text);
}
void Len(sqlite3_context* c, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
  // Counts UTF-16 units.
  sqlite3_result_int(c, static_cast<int>(ArgText(v[0]).size()));
}
void Mid(sqlite3_context* c, int n, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
  const std::u16string text = ArgText(v[0]);
  // Positions are 1-based; a start below 1 counts as 1. For example, mid('abcdef', 2, 3) gives
  // 'bcd'.
  const long start = std::max(1, sqlite3_value_int(v[1]));
  const long length = n > 2 ? std::max(0, sqlite3_value_int(v[2])) : static_cast<long>(text.size());
  // A start past the end gives the empty text rather than an out-of-range substr.
  if (static_cast<size_t>(start) > text.size()) return ResultText(c, u"");
  ResultText(c, text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)));
}
template <bool kLeft>
void Side(sqlite3_context* c, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
  const std::u16string text = ArgText(v[0]);
  // The count is clamped to 0..length, so jet_right('abcdef', 2) gives 'ef' and jet_right('ab', 9)
  // gives 'ab'.
  const size_t n = std::min(text.size(), static_cast<size_t>(std::max(0, sqlite3_value_int(v[1]))));
  ResultText(c, kLeft ? text.substr(0, n) : text.substr(text.size() - n));
}
void CStr(sqlite3_context* c, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
  ResultText(c, ArgText(v[0]));
}
void CLng(sqlite3_context* c, int, sqlite3_value** v) {
  // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. Both cint and clng map
  // here.
  sqlite3_result_int64(c, static_cast<sqlite3_int64>(std::llround(sqlite3_value_double(v[0]))));
}
void CDbl(sqlite3_context* c, int, sqlite3_value** v) { sqlite3_result_double(c, sqlite3_value_double(v[0])); }
void IntFn(sqlite3_context* c, int, sqlite3_value** v) {
  // Both int and fix map here and round down: -2.5 gives -3.
  sqlite3_result_int64(c, static_cast<sqlite3_int64>(std::floor(sqlite3_value_double(v[0]))));
}
// Year, Month, Day of an ISO date text.
template <int kPart>
void DatePart(sqlite3_context* c, int, sqlite3_value** v) {
  // Text is parsed as an ISO date, and a number is taken as an automation DATE; unparseable text
  // gives Null.
  if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
  DATE date = 0;
  SYSTEMTIME st{};
  if (sqlite3_value_type(v[0]) == SQLITE_TEXT) {
    if (!VariantDateOfIso(ArgText(v[0]), &date)) return sqlite3_result_null(c);
  } else {
    date = sqlite3_value_double(v[0]);
  }
  VariantTimeToSystemTime(date, &st);
  sqlite3_result_int(c, kPart == 0 ? st.wYear : kPart == 1 ? st.wMonth : st.wDay);
}
void Now(sqlite3_context* c, int, sqlite3_value**) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  char text[32];
  // Writes ISO form, which VariantDateOfIso reads back, so year(now()) works.
  wsprintfA(text, "%04u-%02u-%02u %02u:%02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  sqlite3_result_text(c, text, -1, SQLITE_TRANSIENT);
}

// Names such as nz and mid are registered once for each argument count, and SQLite picks the entry
// whose count matches the call. Every function reads its text through the UTF-16 accessors, so
// SQLite converts the values as needed.
void RegisterAccessFunctions(sqlite3* db) {
  struct Fn {
    const char* name;
    int args;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
  };
  static const Fn functions[] = {
      {"nz", 1, Nz}, {"nz", 2, Nz}, {"isnull", 1, IsNullFn}, {"ucase", 1, ChangeCase<true>},
      {"lcase", 1, ChangeCase<false>}, {"len", 1, Len}, {"mid", 2, Mid}, {"mid", 3, Mid},
      {"jet_left", 2, Side<true>}, {"jet_right", 2, Side<false>}, {"cstr", 1, CStr}, {"cint", 1, CLng},
      {"clng", 1, CLng}, {"cdbl", 1, CDbl}, {"val", 1, CDbl}, {"int", 1, IntFn}, {"fix", 1, IntFn},
      {"year", 1, DatePart<0>}, {"month", 1, DatePart<1>}, {"day", 1, DatePart<2>}, {"now", 0, Now},
  };
  for (const Fn& f : functions) {
    sqlite3_create_function(db, f.name, f.args, SQLITE_UTF8, nullptr, f.call, nullptr, nullptr);
  }
}

// Finalizes the prepared statement on every exit from Query, including a throw from Fail;
// finalizing a null statement does nothing.
struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

// Accepts up to six digit groups of 1 to 4 digits: "-" after the year and month, a space or "T"
// after the day, and ":" between the time parts. For example, "2008-09-28T13:05:00.5" gives {2008,
// 9, 28, 13, 5, 0}, and any missing time parts stay 0.
bool VariantDateOfIso(std::u16string_view text, DATE* out) {
  text = Trimmed(text);
  int parts[6] = {0, 0, 0, 0, 0, 0};
  size_t i = 0;
  for (int p = 0; p < 6 && i < text.size(); ++p) {
    const size_t start = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') parts[p] = parts[p] * 10 + (text[i++] - u'0');
    // An empty group, as in "2008--09", or one of more than four digits rejects the text.
    if (i == start || i - start > 4) return false;
    if (i < text.size()) {
      const char16_t sep = text[i];
      const char16_t expected = p < 2 ? u'-' : p == 2 ? u' ' : u':';
      if (sep == u'.' && p == 5) break;  // fractions of a second are dropped
      if (sep != expected && !(p == 2 && sep == u'T')) return false;
      ++i;
    }
  }
  // Only the month and day are range-checked here; out-of-range hours or minutes make
  // SystemTimeToVariantTime fail.
  if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return false;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(parts[0]);
  st.wMonth = static_cast<WORD>(parts[1]);
  st.wDay = static_cast<WORD>(parts[2]);
  st.wHour = static_cast<WORD>(parts[3]);
  st.wMinute = static_cast<WORD>(parts[4]);
  st.wSecond = static_cast<WORD>(parts[5]);
  return SystemTimeToVariantTime(&st, out) != 0;
}

std::shared_ptr<Database> Database::Open(std::u16string_view path, bool create) {
  sqlite3* db = nullptr;
  const std::u16string file(path);
  // Each UTF-16 unit needs at most three UTF-8 bytes, plus one for the terminator, so the buffer
  // is always large enough.
  std::string utf8(file.size() * 3 + 1, '\0');
  const int length = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWCH>(file.c_str()), -1, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, nullptr);
  // The length returned includes the terminator, hence the minus one.
  utf8.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(utf8.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even when it fails, so the message is taken from it
    // and the handle is then closed.
    SqliteFailure failure{rc, Text16(db == nullptr ? nullptr : sqlite3_errmsg16(db))};
    sqlite3_close(db);
    throw failure;
  }
  // Once the shared pointer owns the handle, a throw from the schema query below closes the
  // connection through the destructor.
  std::shared_ptr<Database> opened(new Database(db));
  // A file that is not a database fails here, at the first read of its schema.
  opened->Query(u"SELECT count(*) FROM sqlite_schema");
  RegisterAccessFunctions(db);
  return opened;
}

// Closing requires that no statement is still unfinalized; Query and Script leave none behind.
Database::~Database() { sqlite3_close(db_); }

void Database::Fail(int code) const { throw SqliteFailure{code, Text16(sqlite3_errmsg16(db_))}; }

void Database::Attach(std::u16string_view schema, std::u16string_view path) {
  // The path is quoted as a string literal and the schema as a double-quoted identifier, so names
  // with spaces work.
  Script(office::Join(u"ATTACH DATABASE ", office::QuotedSql(path), u" AS ", office::QuotedSql(schema, u'"')));
}

bool Database::HasTable(std::u16string_view name) {
  // COLLATE NOCASE makes 'sheet1$' find a table named Sheet1$.
  return Query(office::Join(u"SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ", office::QuotedSql(name),
                            u" COLLATE NOCASE"))
             .RowCount() > 0;
}

ResultTable Database::Query(std::u16string_view text) {
  Statement statement;
  const void* tail = nullptr;
  const std::u16string owned(text);
  // Only the first statement in the text is prepared; the tail is ignored.
  if (sqlite3_prepare16_v2(db_, owned.c_str(), static_cast<int>(owned.size() * 2), &statement.s, &tail) != SQLITE_OK) {
    Fail(sqlite3_errcode(db_));
  }
  ResultTable table;
  // Text holding only whitespace or comments prepares no statement and gives a table with no
  // columns and no rows.
  if (statement.s == nullptr) return table;
  const int count = sqlite3_column_count(statement.s);
  for (int c = 0; c < count; ++c) {
    table.columns.push_back({Text16(sqlite3_column_name16(statement.s, c)),
                             TypeOfDeclared(Text16(sqlite3_column_decltype16(statement.s, c)))});
  }
  // Columns without a declared type take the type of their first value that is not Null; the
  // rows are read once as SQLite values and converted when the types are known.
  int rc;
  std::vector<bool> typed(static_cast<size_t>(count));
  // Columns with a declared type are fixed from the start; the others wait for their first
  // non-Null value.
  for (int c = 0; c < count; ++c) typed[static_cast<size_t>(c)] = table.columns[static_cast<size_t>(c)].type != 0;
  while ((rc = sqlite3_step(statement.s)) == SQLITE_ROW) {
    for (int c = 0; c < count; ++c) {
      ResultColumn& column = table.columns[static_cast<size_t>(c)];
      if (!typed[static_cast<size_t>(c)] && sqlite3_column_type(statement.s, c) != SQLITE_NULL) {
        column.type = TypeOfStorage(sqlite3_column_type(statement.s, c), sqlite3_column_int64(statement.s, c));
        typed[static_cast<size_t>(c)] = true;
      }
      table.cells.push_back(CellOf(statement.s, c, column.type == 0 ? kAdDouble : column.type));
    }
  }
  // A step error after some rows, such as a constraint failure, throws, and the rows read so far
  // are discarded.
  if (rc != SQLITE_DONE) Fail(rc);
  for (ResultColumn& column : table.columns) {
    // A column that held only Nulls is reported as text.
    if (column.type == 0) column.type = kAdVarWChar;
  }
  return table;
}

void Database::Script(std::u16string_view statements) {
  // Same UTF-8 conversion as in Open; sqlite3_exec then runs the statements one after another and
  // stops at the first that fails.
  std::string utf8(statements.size() * 3 + 1, '\0');
  const std::u16string owned(statements);
  const int length = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWCH>(owned.c_str()), -1, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, nullptr);
  utf8.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
  const int rc = sqlite3_exec(db_, utf8.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
}

// sqlite3_changes counts only rows touched by INSERT, UPDATE or DELETE.
long Database::Changes() const { return sqlite3_changes(db_); }

}  // namespace tdl::ado
