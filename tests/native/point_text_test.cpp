/*
 * Checks the readers of point text. Each line starts with one marker character that is skipped,
 * followed by "x,y|" items in decimal. The first point read is the base size and later ones are
 * pixels, collected into a PointList of parallel x and y arrays. ReadPointText and ReadPointFile
 * share the ReadingCase table shape but treat line ends and empty lines differently.
 * ParseDecimalInt32's own rules are checked last.
 */
#include "windows/core/point_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdl {
namespace {

using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Zips the parallel x and y arrays into pairs so a whole list compares in one EXPECT_EQ; a length
// mismatch is reported and the extra entries are left out.
Points PairsOf(const PointList& list) {
  EXPECT_EQ(list.x.size(), list.y.size());
  Points out;
  for (std::size_t i = 0; i < list.x.size() && i < list.y.size(); ++i) out.emplace_back(list.x[i], list.y[i]);
  return out;
}

// points lists every expected point in order, and complete says whether the reader found the whole
// text valid.
struct ReadingCase {
  const char* name;
  std::u16string_view text;
  Points points;
  bool complete;
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

// gtest names may hold only letters, digits and underscores, so blanks and other characters of the
// case name become '_'.
std::string CaseName(const ::testing::TestParamInfo<ReadingCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

class PointTextReading : public ::testing::TestWithParam<ReadingCase> {};

// LastIndex must be one less than the point count, so a single point gives 0.
void ExpectReading(const PointReading& r, const ReadingCase& c) {
  EXPECT_EQ(PairsOf(r.points), c.points);
  EXPECT_EQ(r.complete, c.complete);
  EXPECT_EQ(r.points.LastIndex(), static_cast<std::int32_t>(c.points.size()) - 1);
}

TEST_P(PointTextReading, GivesThePointsAndWhetherTheTextWasValid) {
  ExpectReading(ReadPointText(GetParam().text), GetParam());
}

// A line is read only once its line feed is seen. The marker is skipped whatever it is, and text
// after the final bar or a carriage return before the feed is dropped. A bad item stops reading:
// earlier points stay and complete turns false. With nothing read, the list holds the initial
// point (0,0). In "1,2,3" the y text is "2,3", which is not a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointTextReading,
    ::testing::Values(ReadingCase{"base and one pixel", u"#5,5|2,2|\n", {{5, 5}, {2, 2}}, true},
                      ReadingCase{
                          "the marker is any character and is never read", u"99,9|1,1|\n", {{9, 9}, {1, 1}}, true},
                      ReadingCase{"without the line feed nothing is read", u"#5,5|2,2|", {{0, 0}}, true},
                      ReadingCase{"the last line without a line feed is ignored", u"#5,5|\n#1,1|", {{5, 5}}, true},
                      ReadingCase{"text after the last bar is ignored", u"#5,5|2,2|3,x\n", {{5, 5}, {2, 2}}, true},
                      ReadingCase{"a carriage return after the last bar is ignored",
                                  u"#5,5|2,2|\r\n#3,3|\r\n",
                                  {{5, 5}, {2, 2}, {3, 3}},
                                  true},
                      ReadingCase{"lines follow one another",
                                  u"m120,80|0,0|1,0|\nm2,0|\n\nm0,1|\n",
                                  {{120, 80}, {0, 0}, {1, 0}, {2, 0}, {0, 1}},
                                  true},
                      ReadingCase{"an empty line or a lone marker has no items", u"\n#\n#4,3|\n", {{4, 3}}, true},
                      ReadingCase{"only the base size", u"#10,20|\n", {{10, 20}}, true},
                      ReadingCase{"empty text", u"", {{0, 0}}, true},
                      ReadingCase{"signs are read", u"#-5,+7|\n", {{-5, 7}}, true},
                      ReadingCase{"32-bit limits", u"#2147483647,-2147483648|\n", {{2147483647, -2147483648}}, true},
                      ReadingCase{"a bad number keeps what was read", u"#5,5|2,2|3,a|4,4|\n", {{5, 5}, {2, 2}}, false},
                      ReadingCase{"a bad number in a later line", u"#5,5|1,1|\n#2, 2|\n", {{5, 5}, {1, 1}}, false},
                      ReadingCase{"a bad first number leaves the initial point", u"#x,5|\n", {{0, 0}}, false},
                      ReadingCase{"an item without a comma", u"#5,5|7|\n", {{5, 5}}, false},
                      ReadingCase{"an empty item", u"#5,5||\n", {{5, 5}}, false},
                      ReadingCase{"a second comma belongs to y", u"#5,5|1,2,3|\n", {{5, 5}}, false},
                      ReadingCase{"overflow is not a valid number", u"#5,5|2147483648,1|\n", {{5, 5}}, false},
                      ReadingCase{"a bare sign is not a number", u"#5,-|\n", {{0, 0}}, false},
                      ReadingCase{"no blanks around numbers", u"#5,5| 2,2|\n", {{5, 5}}, false}),
    CaseName);

// Unlike ReadPointText, the file reader also reads a final line without a line feed. An empty
// line, even one holding only a carriage return, ends reading with complete still true. A line
// holding a lone marker is not empty.
class PointFileReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(PointFileReading, GivesThePointsAndWhetherTheFileWasValid) {
  ExpectReading(ReadPointFile(GetParam().text), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointFileReading,
    ::testing::Values(
        ReadingCase{"lines with line feeds", u"#5,5|2,2|\n#3,3|\n", {{5, 5}, {2, 2}, {3, 3}}, true},
        ReadingCase{"carriage return and line feed", u"#5,5|2,2|\r\n#3,3|\r\n", {{5, 5}, {2, 2}, {3, 3}}, true},
        ReadingCase{"the last line is read without a line feed", u"#5,5|\n#1,1|", {{5, 5}, {1, 1}}, true},
        ReadingCase{"an empty second line stops the reading", u"#5,5|2,2|\n\n#3,3|\n", {{5, 5}, {2, 2}}, true},
        ReadingCase{"an empty line with a carriage return stops too", u"#5,5|\r\n\r\n#3,3|\r\n", {{5, 5}}, true},
        ReadingCase{"an empty file", u"", {{0, 0}}, true},
        ReadingCase{"a lone marker is not an empty line", u"#\n#4,4|\n", {{4, 4}}, true},
        ReadingCase{
            "a bad number keeps what was read", u"#5,5|2,2|\n#3,3|q,1|\n#9,9|\n", {{5, 5}, {2, 2}, {3, 3}}, false}),
    CaseName);

TEST(ParseDecimalInt32, AcceptsOnlyASignAndDigitsWithin32Bits) {
  struct Case {
    std::u16string_view text;
    bool valid;
    std::int32_t value;
  };
  // Only one optional sign and ASCII digits are accepted, within the signed 32-bit range. Blanks,
  // exponents, hex, a doubled sign and a fullwidth digit all fail, as does 2147483648, while
  // -2147483648 passes.
  const Case cases[] = {{u"0", true, 0},
                        {u"-0", true, 0},
                        {u"+12", true, 12},
                        {u"007", true, 7},
                        {u"-2147483648", true, INT32_MIN},
                        {u"2147483647", true, INT32_MAX},
                        {u"2147483648", false, 0},
                        {u"-2147483649", false, 0},
                        {u"99999999999999999999", false, 0},
                        {u"", false, 0},
                        {u"-", false, 0},
                        {u"+-1", false, 0},
                        {u"1 ", false, 0},
                        {u" 1", false, 0},
                        {u"1e3", false, 0},
                        {u"0x10", false, 0},
                        {u"$10", false, 0},
                        {u"\uff11", false, 0}};
  for (const Case& c : cases) {
    // Starting from a value that no case parses to shows that a failed parse leaves the value
    // untouched.
    std::int32_t value = 12345;
    EXPECT_EQ(ParseDecimalInt32(c.text, value), c.valid) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(value, c.valid ? c.value : 12345) << "a failed parse leaves the value";
  }
}

}  // namespace
}  // namespace tdl
