/*
 * Checks MaskConnectionPasswords against a table of connection strings, one test per case, each
 * comparing the whole output to an expected text. Only the values of password keys become ***. A
 * key matches in any letter case and with blanks around it, and the key may end a longer name such
 * as "Database Password". A value ends at the next semicolon unless it opens with a brace or a
 * double quote. In that case a doubled closer stays inside the value and an unclosed one runs to
 * the end. All other text, including quoted values of other keys, is kept as it is.
 */
#include "sql/core/connection_text_mask.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tdl {
namespace {

// One row of the table: label names the case in test output, text is the input and masked is the
// whole expected result.
struct MaskCase {
  const char* label;
  std::u16string text;
  std::u16string masked;
};

// Lets gtest print just the label of a failing case instead of the struct's raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.label; }

class MaskConnectionPasswordsTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskConnectionPasswordsTest, HidesOnlyPasswordValues) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(MaskConnectionPasswords(c.text), c.masked);
}

// In braced_value_with_doubled_brace, "}}" stands for one brace inside {a}};Uid=x}. The value
// therefore runs to the single closing brace, and the Uid piece is hidden under *** together with
// it.
INSTANTIATE_TEST_SUITE_P(
    Texts, MaskConnectionPasswordsTest,
    ::testing::Values(
        MaskCase{"sql_login", u"Driver={SQL Server};Server=s;Uid=sa;Pwd=secret;Database=D",
                 u"Driver={SQL Server};Server=s;Uid=sa;Pwd=***;Database=D"},
        MaskCase{"query_table_login", u"ODBC;DSN=ODBCSQLSERVER;DATABASE=D;Trusted_Connection=No;UID=sa;PWD=secret",
                 u"ODBC;DSN=ODBCSQLSERVER;DATABASE=D;Trusted_Connection=No;UID=sa;PWD=***"},
        MaskCase{"jet_password", u"OLEDB;provider=microsoft.jet.oledb.4.0; data source=C:\\A.MDB;Jet OLEDB:Database "
                                 u"Password=secret",
                 u"OLEDB;provider=microsoft.jet.oledb.4.0; data source=C:\\A.MDB;Jet OLEDB:Database Password=***"},
        MaskCase{"ace_password_closed", u"Data Source=X;Jet OLEDB:Database Password=pw;",
                 u"Data Source=X;Jet OLEDB:Database Password=***;"},
        MaskCase{"any_case_and_blanks", u" pWd =a b; password= x", u" pWd =***; password=***"},
        MaskCase{"braced_value_with_semicolon", u"PWD={a;b};UID=u", u"PWD=***;UID=u"},
        MaskCase{"quoted_value_with_semicolon", u"Password=\"a;b\";X=1", u"Password=***;X=1"},
        MaskCase{"quoted_other_value_kept", u"Extended Properties=\"Excel 8.0;HDR=YES;\";Pwd=z",
                 u"Extended Properties=\"Excel 8.0;HDR=YES;\";Pwd=***"},
        MaskCase{"unclosed_quote_runs_to_end", u"Pwd=\"a;b", u"Pwd=***"},
        MaskCase{"empty_password", u"Pwd=;Uid=u", u"Pwd=***;Uid=u"},
        MaskCase{"no_password", u"Driver={SQL Server};Server=(Local);Database=SALES",
                 u"Driver={SQL Server};Server=(Local);Database=SALES"},
        MaskCase{"pwd_inside_a_value_is_not_a_key", u"Database=PWD;Uid=u", u"Database=PWD;Uid=u"},
        MaskCase{"pieces_without_equals", u"ODBC;;x;Pwd=p", u"ODBC;;x;Pwd=***"},
        MaskCase{"braced_value_with_doubled_brace", u"Pwd={a}};Uid=x};Database=D", u"Pwd=***;Database=D"},
        MaskCase{"quoted_value_with_doubled_quote", u"Password=\"a\"\";Uid=x\";Data Source=S",
                 u"Password=***;Data Source=S"},
        MaskCase{"empty", u"", u""}));

}  // namespace
}  // namespace tdl
