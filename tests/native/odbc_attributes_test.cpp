/*
 * Checks the attribute block for a data-source setup. Each KEY=value pair ends in a NUL and the
 * list ends in one more. A value holding a NUL makes the builder return an empty optional.
 */
#include "sql/core/odbc_attributes.h"

#include <gtest/gtest.h>

#include <string>

namespace tdl {
namespace {

using namespace std::string_literals;

TEST(SqlServerDsnAttributes, PairsEndedByNulAndListByAnotherNul) {
  // Arguments come as server, DSN name, description, database and trusted flag, but pairs come out
  // as SERVER, DESCRIPTION, DSN, Trusted_Connection, DATABASE. The s suffix keeps the embedded
  // NULs in the expected text.
  EXPECT_EQ(SqlServerDsnAttributes(u"(Local)", u"ODBCSQLSERVER", u"ODBC SQLServer For Tandelo", u"SALES", true),
            u"SERVER=(Local)\0DESCRIPTION=ODBC SQLServer For Tandelo\0DSN=ODBCSQLSERVER\0"
            u"Trusted_Connection=Yes\0DATABASE=SALES\0\0"s);
  EXPECT_EQ(SqlServerDsnAttributes(u"", u"N", u"", u"", false),
            u"SERVER=\0DESCRIPTION=\0DSN=N\0Trusted_Connection=No\0DATABASE=\0\0"s);
}

TEST(SqlServerDsnAttributes, RefusesValuesWithNul) {
  // A NUL inside a value would end its pair early and let the rest, here DSN=Other, read as an
  // extra attribute.
  EXPECT_FALSE(SqlServerDsnAttributes(u"s", u"N", u"d", u"SALES\0DSN=Other"s, true).has_value());
  EXPECT_FALSE(SqlServerDsnAttributes(u"s\0"s, u"N", u"d", u"x", true).has_value());
}

}  // namespace
}  // namespace tdl
