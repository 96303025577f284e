// Reading a source text: the short text that names a data source for the SQL operations (a file
// path, a folder, a SQL Server database name, or a text with one of the keys "DBKEY", "ODBC" or
// "FILE"). Everything here is decided from the text alone; whether a file or folder exists is
// asked by the connection-text builder.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// The form in which the source text is read: trimmed, upper-cased (ASCII letters only, so
// that every position in it is the same position in the trimmed caller's text) and ended by
// ";" unless it already ends with one.
std::u16string NormalizeSourceText(std::u16string_view source);

enum class SourceForm {
  DbKeyProfile,  // "DBKEY=key;": a connection profile of the companion database
  OdbcText,      // "...ODBC=text": a ready-made ODBC connection text
  Path,          // a file, a folder or a SQL Server database name
};

struct ClassifiedSource {
  SourceForm Form = SourceForm::Path;
  // DbKeyProfile: the key, upper-cased. OdbcText: the caller's text from the character after
  // the first "ODBC=" to its end, in the caller's letter case. Path: the value of "FILE=...;"
  // when there is one, else the normalized text without its final ";" (so upper-cased).
  std::u16string Value;
};

// A "DBKEY" pair with a non-empty value wins; then any text containing "ODBC=" (in any letter
// case); everything else is a path.
ClassifiedSource ClassifySourceText(std::u16string_view source);

// The extension of the last element of `path` (after its last "\", "/" or ":"), from its last
// full stop on, as written; empty when that element has no full stop.
std::u16string_view PathExtension(std::u16string_view path);

// `path` up to and including its last "\", "/" or ":"; empty when it has none.
std::u16string_view FolderPart(std::u16string_view path);

// What a file's extension says it holds. `extension` includes its full stop, any letter case.
enum class FileFormat {
  NoExtension,  // a folder or a SQL Server database name
  ExcelJet,     // .xls, .xlt
  ExcelAce,     // .xl followed by two or more characters: .xlsx, .xlsm, .xlsb
  Access2007,   // .accd followed by two or more characters: .accdb, .accde
  Access,       // .mdb, .mde
  Dbase,        // .dbf
  Unlisted,     // any other extension: no connection text
};
FileFormat FileFormatOfExtension(std::u16string_view extension);

}  // namespace tdl
