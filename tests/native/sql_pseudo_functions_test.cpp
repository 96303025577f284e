/*
 * Checks the pseudo-function rewriting and the literal helpers it builds on. Covered are: escaping
 * text, names, numbers and dates; turning RANGE calls into query parameters or formula pieces; the
 * RewriteEachCall loop; FIELDIF text for the Jet and SqlServer dialects; and cross-tab columns and
 * conditions. This RecordingSink keeps only captions, since these tests check which calls were
 * reported.
 */
#include "sql/core/sql_pseudo_functions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/core/sql_literals.h"

namespace tdl {
namespace {

class RecordingSink : public SqlMessageSink {
 public:
  void Show(std::u16string_view caption, std::u16string_view) override { captions.emplace_back(caption); }
  std::vector<std::u16string> captions;
};

TEST(SqlLiteralsTest, TextLiteralDoublesQuotes) {
  // Each single quote is doubled inside the enclosing quotes, so a quote in the value cannot end
  // the literal.
  EXPECT_EQ(SqlTextLiteral(u"O'Brien"), u"'O''Brien'");
  EXPECT_EQ(SqlTextLiteral(u""), u"''");
  EXPECT_EQ(SqlTextLiteral(u"'; DROP TABLE t; --"), u"'''; DROP TABLE t; --'");
}

TEST(SqlLiteralsTest, BracketedNameDoublesClosingBracket) {
  // SqlServer doubles a closing bracket while Jet replaces it with an underscore; an opening
  // bracket is kept.
  EXPECT_EQ(SqlBracketedName(u"a]b", SqlDialect::SqlServer), u"[a]]b]");
  EXPECT_EQ(SqlBracketedName(u"a]b", SqlDialect::Jet), u"[a_b]");
  EXPECT_EQ(SqlBracketedName(u"[x", SqlDialect::Jet), u"[[x]");
  EXPECT_EQ(SqlBracketedName(u"Tổng", SqlDialect::Jet), u"[Tổng]");
}

// Minus zero prints as 0, a large value uses exponent form, and a non-finite value becomes NULL.
TEST(SqlLiteralsTest, NumbersUseAFullStopAndShortestDigits) {
  EXPECT_EQ(SqlNumber(1.5), u"1.5");
  EXPECT_EQ(SqlNumber(-42), u"-42");
  EXPECT_EQ(SqlNumber(0.1), u"0.1");
  EXPECT_EQ(SqlNumber(-0.0), u"0");
  EXPECT_EQ(SqlNumber(39719), u"39719");
  EXPECT_EQ(SqlNumber(1e20), u"1e+20");
  EXPECT_EQ(SqlNumber(1.0 / 0.0), u"NULL");
}

TEST(SqlLiteralsTest, DatePatterns) {
  // Parts in the order year, month, day, hour, minute, second, as the expected texts show.
  const DateParts date{2008, 9, 28, 7, 5, 3};
  // The third argument replaces each / in the pattern. In SqlDateLiteral, quotes, double quotes
  // and # are dropped before the result is wrapped in #, even when # is that separator.
  EXPECT_EQ(SqlDateLiteral(u"MM/dd/yy", date, u"/"), u"#09/28/08#");
  EXPECT_EQ(SqlDateLiteral(u"MM/dd/yy", date, u"-"), u"#09-28-08#");
  EXPECT_EQ(FormatDatePattern(u"d/m/yyyy h:nn:ss", date, u"."), u"28.9.2008 7:05:03");
  EXPECT_EQ(SqlDateLiteral(u"dd'#\"mm", date, u"/"), u"#2809#");
  EXPECT_EQ(SqlDateLiteral(u"dd/mm", date, u"#"), u"#2809#");
}

TEST(FormulaPieceTest, ByType) {
  // Empty, T in any case and D get delimiters, D by way of TEXT in MM/dd/yy; N and other letters
  // such as X are spliced bare.
  EXPECT_EQ(FormulaPiece(u"B2", u""), u"'\" & B2 & \"'");
  EXPECT_EQ(FormulaPiece(u"B2", u"t"), u"'\" & B2 & \"'");
  EXPECT_EQ(FormulaPiece(u"B2", u"D"), u"#\" & TEXT(B2,\"MM/dd/yy\") & \"#");
  EXPECT_EQ(FormulaPiece(u"B2", u"N"), u"\" & B2 & \"");
  EXPECT_EQ(FormulaPiece(u"B2", u"X"), u"\" & B2 & \"");
}

TEST(RangeParametersTest, QueryParameters) {
  RecordingSink sink;
  // Each call becomes ?, its reference goes upper-cased into Refs, and Types holds one code per
  // call in call order.
  const RangeParameters found = RewriteRangeParameters(
      u"SELECT * FROM T WHERE A=RANGE(B2,N) AND D=range(Sheet1!C1,d) AND E=RANGE(C2)", false, sink);
  EXPECT_EQ(found.Sql, u"SELECT * FROM T WHERE A=? AND D=? AND E=?");
  EXPECT_EQ(found.Refs, (std::vector<std::u16string>{u"B2", u"SHEET1!C1", u"C2"}));
  EXPECT_EQ(found.Types, (std::vector<std::int32_t>{2, 9, -8}));
  EXPECT_TRUE(sink.captions.empty());
}

TEST(RangeParametersTest, FormulaModeAndQuotedCalls) {
  RecordingSink sink;
  const RangeParameters found = RewriteRangeParameters(u"WHERE a = 'RANGE(B2)' AND d = RANGE(B3,D)", true, sink);
  // In formula mode a quoted call is replaced together with its quotes, so only the piece's own
  // quotes remain.
  EXPECT_EQ(found.Sql, u"WHERE a = '\" & B2 & \"' AND d = #\" & TEXT(B3,\"MM/dd/yy\") & \"#");
}

TEST(RangeParametersTest, NestedCallEndsAndUnclosedCallStops) {
  RecordingSink sink;
  // The reference holds a call of the same name: its piece is not searched again.
  const RangeParameters nested = RewriteRangeParameters(u"x=RANGE(RANGE(A1)) AND y=RANGE(B1)", true, sink);
  EXPECT_EQ(nested.Refs, (std::vector<std::u16string>{u"RANGE(A1)", u"B1"}));
  // Calls before the unclosed one are still rewritten; the unclosed call stays and is reported
  // once.
  const RangeParameters unclosed = RewriteRangeParameters(u"x=RANGE(A1) AND y=RANGE(B1", false, sink);
  EXPECT_EQ(unclosed.Sql, u"x=? AND y=RANGE(B1");
  EXPECT_EQ(sink.captions, (std::vector<std::u16string>{u"RANGE?"}));
}

TEST(RangeTypeTest, SecondArgument) {
  FuncParams call;
  call.Args = {u"B2"};
  // With no second argument there is no type; n in any case gives N, while X or an empty second
  // argument gives T.
  EXPECT_FALSE(RangeTypeFromArguments(call).has_value());
  call.Args = {u"B2", u"n"};
  EXPECT_EQ(RangeTypeFromArguments(call), u'N');
  call.Args = {u"B2", u"X"};
  EXPECT_EQ(RangeTypeFromArguments(call), u'T');
  call.Args = {u"B2", u""};
  EXPECT_EQ(RangeTypeFromArguments(call), u'T');
}

TEST(RewriteEachCallTest, ReplacementHoldingTheNameIsNotSearchedAgain) {
  RecordingSink sink;
  int calls = 0;
  // The replacement still holds RANGE(, yet only two calls are made, so the search resumes after
  // each replacement.
  const std::u16string text = RewriteEachCall(u"RANGE", u"a=RANGE(B1) AND b=RANGE(B2)", sink,
                                              [&](const FuncParams&, std::u16string_view) {
                                                ++calls;
                                                return std::optional<std::u16string>(u"'RANGE(Z9)'");
                                              });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(text, u"a='RANGE(Z9)' AND b='RANGE(Z9)'");
}

TEST(RewriteEachCallTest, SeesTheWholeStatementAndCanStop) {
  RecordingSink sink;
  std::vector<std::u16string> seen;
  // The callback sees the statement as rewritten so far, and returning nullopt stops the loop and
  // leaves the rest untouched.
  const std::u16string text = RewriteEachCall(u"F", u"F(1), F(2), F(3)", sink,
                                              [&](const FuncParams& call, std::u16string_view whole) {
                                                seen.emplace_back(whole);
                                                if (call.Args[0] == u"2") return std::optional<std::u16string>();
                                                return std::optional<std::u16string>(u"x");
                                              });
  EXPECT_EQ(text, u"x, F(2), F(3)");
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"F(1), F(2), F(3)", u"x, F(2), F(3)"}));
}

TEST(FieldIfTest, DialectsAndAliases) {
  // Jet uses IIF and SqlServer CASE WHEN. Double quotes in the condition become single ones, and
  // those around the aggregate are removed. An empty else value is left out, an empty aggregate
  // leaves bare parentheses, and the alias is trimmed and bracketed per dialect.
  EXPECT_EQ(FieldIfText(u"Loai='X'", u"SoTien", u"0", u"SUM", u"TienX", SqlDialect::Jet),
            u"SUM(IIF(Loai='X',SoTien,0)) AS [TienX]");
  EXPECT_EQ(FieldIfText(u"Loai=\"X\"", u"SoTien", u"0", u"\"SUM\"", u"", SqlDialect::Jet), u"SUM(IIF(Loai='X',SoTien,0))");
  EXPECT_EQ(FieldIfText(u"A>0", u"B", u"NULL", u"", u"", SqlDialect::Jet), u"(IIF(A>0,B,NULL))");
  EXPECT_EQ(FieldIfText(u"A>0", u"B", u"NULL", u"", u"", SqlDialect::SqlServer), u"(CASE WHEN A>0 THEN B ELSE NULL END)");
  EXPECT_EQ(FieldIfText(u"A>0", u"B", u"", u"", u"", SqlDialect::SqlServer), u"(CASE WHEN A>0 THEN B END)");
  EXPECT_EQ(FieldIfText(u"A>0", u"B", u"", u"", u"", SqlDialect::Jet), u"(IIF(A>0,B))");
  EXPECT_EQ(FieldIfText(u"A>0", u"B", u"0", u"SUM", u" [Tổng] ", SqlDialect::Jet), u"SUM(IIF(A>0,B,0)) AS [Tổng]");
  EXPECT_EQ(FieldIfText(u"A>0", u"B", u"0", u"SUM", u"a]b", SqlDialect::Jet), u"SUM(IIF(A>0,B,0)) AS [a_b]");
  EXPECT_EQ(FieldIfText(u"A>0", u"B", u"0", u"SUM", u"a]b", SqlDialect::SqlServer),
            u"SUM(CASE WHEN A>0 THEN B ELSE 0 END) AS [a]]b]");
}

TEST(CrossTabTest, ConditionsEscapeTheValues) {
  using K = CrossTabValue::ValueKind;
  // Text is quoted with doubled quotes. Date uses the first string inside # with # removed. Other
  // stays bare for numeric text like 1 or -1.5E+3 and is quoted otherwise.
  EXPECT_EQ(CrossTabCondition(u"Thang", {K::Other, u"1", u"1"}), u"Thang=1");
  EXPECT_EQ(CrossTabCondition(u"Ten", {K::Text, u"O'Brien", u"O'Brien"}), u"Ten='O''Brien'");
  EXPECT_EQ(CrossTabCondition(u"Ten", {K::Text, u"a\"b", u"a\"b"}), u"Ten='a\"b'");
  EXPECT_EQ(CrossTabCondition(u"Ngay", {K::Date, u"09/28/08", u"9/28/2008"}), u"Ngay=#09/28/08#");
  EXPECT_EQ(CrossTabCondition(u"Ngay", {K::Date, u"09#28", u""}), u"Ngay=#0928#");
  EXPECT_EQ(CrossTabCondition(u"G", {K::Other, u"{1-2} OR 1=1", u""}), u"G='{1-2} OR 1=1'");
  EXPECT_EQ(CrossTabCondition(u"N", {K::Other, u"-1.5E+3", u""}), u"N=-1.5E+3");
}

TEST(CrossTabTest, ColumnsInRowOrderWithBracketedAliases) {
  using K = CrossTabValue::ValueKind;
  // One column per value in the given order, joined by commas without blanks; an empty list gives
  // empty text.
  EXPECT_EQ(CrossTabColumns(u"Thang", {{K::Other, u"1", u"1"}, {K::Other, u"2", u"2"}}, u"SUM", u"SoTien", u"NULL",
                            SqlDialect::Jet),
            u"SUM(IIF(Thang=1,SoTien,NULL)) AS [1],SUM(IIF(Thang=2,SoTien,NULL)) AS [2]");
  EXPECT_EQ(CrossTabColumns(u"K", {{K::Text, u"a]'b", u"a]'b"}, {K::Text, u"[x", u"[x"}}, u"SUM", u"V", u"NULL",
                            SqlDialect::SqlServer),
            u"SUM(CASE WHEN K='a]''b' THEN V ELSE NULL END) AS [a]]'b],SUM(CASE WHEN K='[x' THEN V ELSE NULL END) AS "
            u"[[x]");
  EXPECT_EQ(CrossTabColumns(u"K", {{K::Text, u"a]'b", u"a]'b"}}, u"SUM", u"V", u"NULL", SqlDialect::Jet),
            u"SUM(IIF(K='a]''b',V,NULL)) AS [a_'b]");
  EXPECT_EQ(CrossTabColumns(u"K", {}, u"SUM", u"V", u"NULL", SqlDialect::Jet), u"");
}

}  // namespace
}  // namespace tdl
