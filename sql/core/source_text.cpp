/*
 * Reads a source text and takes file paths apart. ClassifySourceText normalizes the text (trimmed,
 * upper-cased, closed by ";") so GetPropertyValue can read its DBKEY and FILE pairs. It looks for
 * "ODBC=" in the caller's own text, so that value keeps the caller's letter case. PathExtension
 * and FolderPart both cut at the position LastElementStart finds.
 */
#include "sql/core/source_text.h"

#include "sql/core/property_value.h"
#include "sql/core/sql_text_ops.h"

namespace tdl {

namespace {

bool IsPathDelimiter(char16_t c) { return c == u'\\' || c == u'/' || c == u':'; }

// 0-based index just after the last path delimiter of `path` (0 when there is none).
std::size_t LastElementStart(std::u16string_view path) {
  // Scans back from the end: for "C:\Data\a.xls" it stops at index 8, just after the last
  // backslash.
  std::size_t start = path.size();
  while (start > 0 && !IsPathDelimiter(path[start - 1])) --start;
  return start;
}

std::u16string AsciiLower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  }
  return lower;
}

}  // namespace

std::u16string NormalizeSourceText(std::u16string_view source) {
  std::u16string normalized = sqltext::AsciiUpper(sqltext::Trim(source));
  // A text that already ends in ";" keeps just that one, and an empty text becomes ";".
  if (normalized.empty() || normalized.back() != u';') normalized.push_back(u';');
  return normalized;
}

ClassifiedSource ClassifySourceText(std::u16string_view source) {
  const std::u16string normalized = NormalizeSourceText(source);
  ClassifiedSource classified;

  std::u16string key = GetPropertyValue(normalized, u"DBKEY");
  if (!key.empty()) {
    classified.Form = SourceForm::DbKeyProfile;
    classified.Value = std::move(key);
    return classified;
  }

  // Searched in the upper-cased caller's text, so that the position is one in the caller's text
  // even when it starts with blanks; it is the same occurrence as in the normalized text.
  const std::size_t odbc = sqltext::FindFrom(u"ODBC=", sqltext::AsciiUpper(source), 1);
  if (odbc != 0) {
    classified.Form = SourceForm::OdbcText;
    // For "ODBC=dsn", odbc is 1, so the value starts at index 1 - 1 + 5 = 5 and is "dsn".
    classified.Value = source.substr(odbc - 1 + 5);
    return classified;
  }

  classified.Form = SourceForm::Path;
  classified.Value = GetPropertyValue(normalized, u"FILE");
  if (classified.Value.empty()) classified.Value = normalized.substr(0, normalized.size() - 1);
  return classified;
}

std::u16string_view PathExtension(std::u16string_view path) {
  const std::u16string_view element = path.substr(LastElementStart(path));
  const std::size_t dot = element.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view{} : element.substr(dot);
}

std::u16string_view FolderPart(std::u16string_view path) { return path.substr(0, LastElementStart(path)); }

FileFormat FileFormatOfExtension(std::u16string_view extension) {
  const std::u16string e = AsciiLower(extension);
  if (e.empty()) return FileFormat::NoExtension;
  if (e == u".xls" || e == u".xlt") return FileFormat::ExcelJet;
  // This is tested after ".xls" and ".xlt", so ".xlsx" (5 characters) counts as ACE, while a
  // 4-character ".xla" falls through to Unlisted.
  if (e.size() > 4 && e.starts_with(u".xl")) return FileFormat::ExcelAce;
  if (e.size() > 5 && e.starts_with(u".accd")) return FileFormat::Access2007;
  if (e == u".mdb" || e == u".mde") return FileFormat::Access;
  if (e == u".dbf") return FileFormat::Dbase;
  return FileFormat::Unlisted;
}

}  // namespace tdl
