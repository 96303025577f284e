// The SQL clause exports and GetCharList through the VBA calling convention.
#include <gtest/gtest.h>

#include <string>

#include "frame/text.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Runs the named export with one Variant argument and hands the result out through Release, so
// only the returned holder clears it.
ScopedVariant Call(const char* name, const VARIANT& sql) {
  ScopedVariant result;
  VbaCall(name).Variant(sql).IntoVariant(result.Get());
  return ScopedVariant(result.Release());
}

std::u16string Clause(const char* name, std::u16string_view sql) {
  ScopedVariant arg = Text(sql);
  return TextOf(*Call(name, *arg));
}

struct ClauseCase {
  const char* name;
  std::u16string sql;
  std::u16string body;
};

TEST(SqlClauseExports, CutOneClauseKeepingTheCallersCase) {
  const std::u16string full = u"select a, b from t where x = 1 group by a having count(*) > 1 order by b";
  // The bodies come from text search, not parsing: a subquery's inner WHERE ends the outer FROM
  // body, a FROM inside a quoted literal does not end WHERE, spaces around a body are dropped but
  // the "\r" before a line break stays, and a missing clause or an empty statement gives the empty
  // text.
  const ClauseCase cases[] = {
      {"GetSELECT", full, u"a, b"},
      {"GetFROM", full, u"t"},
      {"GetTableSource", full, u"t"},
      // The first end keyword found wins, not the nearest: HAVING before GROUP BY.
      {"GetWHERE", full, u"x = 1 group by a"},
      {"GetGROUPBY", full, u"a having count(*) > 1"},
      {"GetHAVING", full, u"count(*) > 1"},
      {"GetORDERBY", full, u"b"},
      {"GetWHERE", u"SELECT a FROM t WHERE x GROUP BY a HAVING COUNT(*)>1", u"x GROUP BY a"},
      {"GetGROUPBY", u"SELECT a FROM t WHERE x GROUP BY a HAVING COUNT(*)>1", u"a HAVING COUNT(*)>1"},
      {"GetFROM", u"SELECT a FROM (SELECT b FROM t WHERE c) WHERE d", u"(SELECT b FROM t"},
      {"GetWHERE", u"SELECT a FROM t WHERE s = ' FROM '", u"s = ' FROM '"},
      {"GetSELECT", u"SELECT a\r\nFROM t", u"a\r"},
      {"GetWHERE", u"SELECT a FROM t", u""},
      {"GetSELECT", u"", u""},
  };
  for (const ClauseCase& c : cases) {
    EXPECT_EQ(Clause(c.name, c.sql), c.body) << c.name << " of " << Utf8(c.sql);
  }
}

// Values that are not text: numbers are taken as text, Null, arrays and objects without a
// default value give the empty text.
TEST(SqlClauseExports, ArgumentsThatAreNotText) {
  // The inner block destroys the test's Variants, so any reference they hold is gone before the
  // count is checked below.
  TestObject withDefault(u"SELECT x FROM y");
  {
  ScopedVariant object(ObjectVariant(&withDefault));
  ScopedVariant number = Number(12);
  ScopedVariant null = Null();
  ScopedVariant empty = Empty();
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT arrayArg;
  VariantInit(&arrayArg);
  V_VT(&arrayArg) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&arrayArg) = array;
  ScopedVariant arrayOwner(arrayArg);
  // Each export, ConvertJOIN included, must turn Null, Empty and the array into the empty text;
  // SCOPED_TRACE names the export in any failure.
  for (const char* name : {"GetSELECT", "GetFROM", "GetWHERE", "GetORDERBY", "ConvertJOIN"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(TextOf(*Call(name, *null)), u"");
    EXPECT_EQ(TextOf(*Call(name, *empty)), u"");
    EXPECT_EQ(TextOf(*Call(name, *arrayOwner)), u"");
  }
  // The object's default value is its SQL text, so GetSELECT cuts "x" out of it.
  EXPECT_EQ(TextOf(*Call("GetSELECT", *object)), u"x");
  EXPECT_EQ(TextOf(*Call("ConvertJOIN", *number)), u"12");
  }
  EXPECT_EQ(withDefault.References(), 1u) << "the library released every reference it took";
}

ScopedVariant ValueKey(const VARIANT& sql, const VARIANT& key) {
  ScopedVariant result;
  VbaCall("GetValueKeySQL").Variant(sql).Variant(key).IntoVariant(result.Get());
  return ScopedVariant(result.Release());
}

TEST(SqlClauseExports, GetValueKeySqlChoosesTheClauseByKey) {
  ScopedVariant sql = Text(u"SELECT a FROM t WHERE w GROUP BY a HAVING h ORDER BY o");
  // Keys match without regard to case, and the two-word clauses are named without a space; the
  // bodies follow the first-found end rule, so WHERE keeps "GROUP BY a".
  const std::pair<std::u16string, std::u16string> keys[] = {
      {u"select", u"a"}, {u"From", u"t"},           {u"WHERE", u"w GROUP BY a"},
      {u"having", u"h"}, {u"GroupBy", u"a HAVING h"}, {u"ORDERBY", u"o"}};
  for (const auto& [key, body] : keys) {
    ScopedVariant keyArg = Text(key);
    EXPECT_EQ(TextOf(*ValueKey(*sql, *keyArg)), body) << Utf8(key);
  }
}

TEST(SqlClauseExports, GetValueKeySqlLeavesEmptyForOtherKeysAndFailures) {
  ScopedVariant sql = Text(u"SELECT a FROM t GROUP BY a");
  ScopedVariant spaced = Text(u"group by");
  ScopedVariant number = Int(3);
  ScopedVariant null = Null();
  ScopedVariant where = Text(u"WHERE");
  // Empty, not the empty text, for a key spelled with a space, a key that is not text, a Null key
  // and a Null statement.
  EXPECT_EQ(ValueKey(*sql, *spaced).Type(), VT_EMPTY);
  EXPECT_EQ(ValueKey(*sql, *number).Type(), VT_EMPTY);
  EXPECT_EQ(ValueKey(*sql, *null).Type(), VT_EMPTY);
  EXPECT_EQ(ValueKey(*null, *where).Type(), VT_EMPTY);
  // A key that names a clause the statement lacks gives the empty text, not Empty.
  const ScopedVariant absent = ValueKey(*sql, *where);
  EXPECT_EQ(absent.Type(), VT_BSTR);
  EXPECT_EQ(TextOf(*absent), u"");
}

TEST(SqlClauseExports, ConvertJoinParenthesisesChainedJoins) {
  // Each join but the last is closed in parentheses, all opened together before the first table:
  // four joins give three opening brackets. The already bracketed case and the statement without a
  // join come back unchanged.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"SELECT * FROM A INNER JOIN B ON k1 LEFT JOIN C ON k2 WHERE x",
       u"SELECT * FROM (A INNER JOIN B ON k1) LEFT JOIN C ON k2 WHERE x"},
      {u"SELECT * FROM A INNER JOIN B ON k1 LEFT JOIN C ON k2 RIGHT JOIN D ON k3 INNER JOIN E ON k4",
       u"SELECT * FROM (((A INNER JOIN B ON k1) LEFT JOIN C ON k2) RIGHT JOIN D ON k3) INNER JOIN E ON k4"},
      {u"SELECT * FROM (A INNER JOIN B ON k1) LEFT JOIN C ON k2",
       u"SELECT * FROM (A INNER JOIN B ON k1) LEFT JOIN C ON k2"},
      {u"SELECT a", u"SELECT a"},
  };
  for (const auto& [sql, converted] : cases) {
    ScopedVariant arg = Text(sql);
    EXPECT_EQ(TextOf(*Call("ConvertJOIN", *arg)), converted) << Utf8(sql);
  }
}

// The user's separators are changed in the test prefix for each case and put back afterwards.
class GetCharListTest : public ::testing::Test {
 protected:
  // Saved before any Use call, so the values restored are the user's own.
  void SetUp() override {
    for (Setting& s : settings_) s.saved = Read(s.item);
  }
  void TearDown() override {
    for (const Setting& s : settings_) Write(s.item, s.saved);
    // Reading back after writing checks that the settings really were restored, not only that the
    // writes reported success.
    for (const Setting& s : settings_) EXPECT_EQ(Read(s.item), s.saved);
  }

  static std::u16string Read(LCTYPE item) {
    wchar_t buffer[16] = {};
    const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, 16);
    return n > 0 ? std::u16string(AsUtf16(buffer)) : std::u16string();
  }
  static void Write(LCTYPE item, const std::u16string& value) {
    // ASSERT_TRUE here returns only from Write, so Use and TearDown carry on with the next item
    // after a failed write.
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, item, AsWide(value.c_str())));
  }
  void Use(const char16_t* list, const char16_t* decimal, const char16_t* thousands) {
    Write(LOCALE_SLIST, list);
    Write(LOCALE_SDECIMAL, decimal);
    Write(LOCALE_STHOUSAND, thousands);
  }
  // The export's result is a character code: 44 is "," and 59 is ";".
  static uint32_t CharList() { return VbaCall("GetCharList").Scalar(); }

 private:
  struct Setting {
    LCTYPE item;
    std::u16string saved;
  };
  // The three separators the cases below show GetCharList depends on; saved is filled in SetUp.
  Setting settings_[3] = {{LOCALE_SLIST, {}}, {LOCALE_SDECIMAL, {}}, {LOCALE_STHOUSAND, {}}};
};

// The result is a comma only here; a ";" list, a "," decimal separator or a "." thousands
// separator each turn it into a semicolon in the cases that follow.
TEST_F(GetCharListTest, CommaOnlyWhenNothingCallsForASemicolon) {
  Use(u",", u".", u",");
  EXPECT_EQ(CharList(), 44u);
}

TEST_F(GetCharListTest, SemicolonListSeparator) {
  Use(u";", u".", u",");
  EXPECT_EQ(CharList(), 59u);
}

TEST_F(GetCharListTest, CommaDecimalSeparatorEvenWithCommaList) {
  Use(u",", u",", u" ");
  EXPECT_EQ(CharList(), 59u);
}

TEST_F(GetCharListTest, FullStopThousandsSeparator) {
  Use(u",", u"'", u".");
  EXPECT_EQ(CharList(), 59u);
}

}  // namespace
