/*
 * Checks the helpers that read a data-source string: normalising it, sorting it into a DBKEY
 * profile, an ODBC text or a path, splitting a path into extension and folder, and mapping an
 * extension to a FileFormat. The classify and path tests run over tables of cases. Each table has
 * its own PrintTo, so gtest names a failing row by its label instead of dumping its UTF-16 fields.
 */
#include "sql/core/source_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tdl {
namespace {

// Blanks and the trailing CR LF are trimmed before one semicolon is added, and an existing
// semicolon is not doubled, so an empty input ends as a lone semicolon.
TEST(NormalizeSourceText, TrimsUpperCasesAndEndsWithOneSemicolon) {
  EXPECT_EQ(NormalizeSourceText(u"  Sales \r\n"), u"SALES;");
  EXPECT_EQ(NormalizeSourceText(u"Sales;"), u"SALES;");
  EXPECT_EQ(NormalizeSourceText(u""), u";");
  EXPECT_EQ(NormalizeSourceText(u"c:\\dữ liệu\\a.xls"), u"C:\\Dữ LIệU\\A.XLS;") << "only ASCII letters change";
}

// One classification row: the raw source and the form and value expected. For profiles and paths
// the value is the normalised text without its semicolon; for ODBC it is the text after ODBC= as
// written.
struct ClassifyCase {
  const char* label;
  std::u16string source;
  SourceForm form;
  std::u16string value;
};

void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << c.label; }

class ClassifySourceTextTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifySourceTextTest, ReadsTheFormAndItsValue) {
  const ClassifyCase& c = GetParam();
  const ClassifiedSource classified = ClassifySourceText(c.source);
  EXPECT_EQ(classified.Form, c.form);
  EXPECT_EQ(classified.Value, c.value);
}

// A DBKEY with a value wins over ODBC anywhere in the text, and ODBC= is found even inside a
// longer word. Everything else falls back to Path with only a leading FILE= stripped, including an
// empty DBKEY, which keeps its DBKEY= text.
INSTANTIATE_TEST_SUITE_P(
    Forms, ClassifySourceTextTest,
    ::testing::Values(
        ClassifyCase{"db_key", u"dbkey=Sales", SourceForm::DbKeyProfile, u"SALES"},
        ClassifyCase{"db_key_wins_over_odbc", u"ODBC=x;DBKEY=k;", SourceForm::DbKeyProfile, u"K"},
        ClassifyCase{"empty_db_key_is_not_a_profile", u"DBKEY=;", SourceForm::Path, u"DBKEY="},
        ClassifyCase{"odbc_as_written", u"ODBC=DSN=Acc;UID=x", SourceForm::OdbcText, u"DSN=Acc;UID=x"},
        ClassifyCase{"odbc_any_case", u"odbc=DSN=Acc", SourceForm::OdbcText, u"DSN=Acc"},
        ClassifyCase{"odbc_after_leading_blanks", u"   ODBC=DSN=Acc", SourceForm::OdbcText, u"DSN=Acc"},
        ClassifyCase{"odbc_keeps_trailing_text", u"ODBC=DSN=a; ", SourceForm::OdbcText, u"DSN=a; "},
        ClassifyCase{"odbc_inside_other_text", u"XODBC=1", SourceForm::OdbcText, u"1"},
        ClassifyCase{"file_pair", u"FILE=c:\\Data\\Book1.xls", SourceForm::Path, u"C:\\DATA\\BOOK1.XLS"},
        ClassifyCase{"bare_path", u" c:\\Data\\Book1.xls; ", SourceForm::Path, u"C:\\DATA\\BOOK1.XLS"},
        ClassifyCase{"database_name", u"Sales", SourceForm::Path, u"SALES"},
        ClassifyCase{"path_with_file_in_a_folder_name", u"C:\\MyFiles\\a.xls", SourceForm::Path,
                     u"C:\\MYFILES\\A.XLS"},
        ClassifyCase{"empty", u"", SourceForm::Path, u""}));

struct PathPartsCase {
  const char* label;
  std::u16string path;
  std::u16string extension;
  std::u16string folder;
};

void PrintTo(const PathPartsCase& c, std::ostream* os) { *os << c.label; }

class PathPartsTest : public ::testing::TestWithParam<PathPartsCase> {};

TEST_P(PathPartsTest, SplitsTheLastElement) {
  const PathPartsCase& c = GetParam();
  EXPECT_EQ(PathExtension(c.path), c.extension);
  EXPECT_EQ(FolderPart(c.path), c.folder);
}

// The extension comes from the last dot only when that dot lies in the final element, so
// C:\DATA.OLD\BOOK has none. It keeps its dot, and the folder keeps its trailing slash, backslash
// or drive colon.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathPartsTest,
    ::testing::Values(PathPartsCase{"file", u"C:\\DATA\\BOOK1.XLS", u".XLS", u"C:\\DATA\\"},
                      PathPartsCase{"folder", u"C:\\DATA\\", u"", u"C:\\DATA\\"},
                      PathPartsCase{"dot_in_folder_name", u"C:\\DATA.OLD\\BOOK", u"", u"C:\\DATA.OLD\\"},
                      PathPartsCase{"last_dot_wins", u"A.B.XLSX", u".XLSX", u""},
                      PathPartsCase{"forward_slashes", u"C:/DATA/A.DBF", u".DBF", u"C:/DATA/"},
                      PathPartsCase{"drive_only", u"C:A.MDB", u".MDB", u"C:"},
                      PathPartsCase{"name_only", u"SALES", u"", u""},
                      PathPartsCase{"trailing_dot", u"A.", u".", u""},
                      PathPartsCase{"empty", u"", u"", u""}));

struct FormatCase {
  const char* extension;
  FileFormat format;
};

// Letter case is ignored but the extension must match exactly. Near misses such as .xla, .xl and
// .accd, and a lone dot, give Unlisted, while an empty extension has its own NoExtension value.
TEST(FileFormatOfExtension, FirstMatchingRuleWins) {
  const FormatCase cases[] = {
      {"", FileFormat::NoExtension},     {".xls", FileFormat::ExcelJet},   {".XLT", FileFormat::ExcelJet},
      {".xlsx", FileFormat::ExcelAce},   {".xlsm", FileFormat::ExcelAce},  {".XLSB", FileFormat::ExcelAce},
      {".xla", FileFormat::Unlisted},    {".xl", FileFormat::Unlisted},    {".accdb", FileFormat::Access2007},
      {".accde", FileFormat::Access2007}, {".accd", FileFormat::Unlisted}, {".mdb", FileFormat::Access},
      {".MDE", FileFormat::Access},      {".dbf", FileFormat::Dbase},      {".txt", FileFormat::Unlisted},
      {".", FileFormat::Unlisted},
  };
  for (const FormatCase& c : cases) {
    // Widens each ASCII literal char by char into UTF-16, which is enough because every extension
    // in the table is ASCII.
    const std::u16string extension(c.extension, c.extension + std::char_traits<char>::length(c.extension));
    EXPECT_EQ(FileFormatOfExtension(extension), c.format) << c.extension;
  }
}

}  // namespace
}  // namespace tdl
