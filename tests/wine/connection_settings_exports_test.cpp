// The connection settings exports through the VBA calling convention, and the companion
// product's registry settings in the test prefix.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frame/text.h"
#include "sql/zentra_registry.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Calls an export that returns text and copies the result out of the VARIANT, which ScopedVariant
// owns.
std::u16string TextExport(const char* name) {
  ScopedVariant result;
  VbaCall(name).IntoVariant(result.Get());
  return TextOf(*result);
}

void SetServer(const VARIANT& server, const VARIANT& user, const VARIANT& password, int32_t winNT) {
  // Three VARIANTs and a 32-bit Long, in the order the export takes them.
  VbaCall("SetServer").Variant(server).Variant(user).Variant(password).Long(winNT).Procedure();
}

void SetServer(std::u16string_view server, std::u16string_view user, std::u16string_view password, int32_t winNT) {
  // The texts become VARIANT strings held only for the length of the call.
  ScopedVariant s = Text(server);
  ScopedVariant u = Text(user);
  ScopedVariant p = Text(password);
  SetServer(*s, *u, *p, winNT);
}

struct Server {
  std::u16string name;
  std::u16string user;
  std::u16string password;
  uint32_t winNT;
};

Server Stored() {
  // Reads back through the four getter exports, so it shows what the library stored, not what was
  // sent.
  return {TextExport("GetServer"), TextExport("GetSvrUserID"), TextExport("GetSvrPass"),
          VbaCall("IsAuthSvrWinNT").Scalar()};
}

void ExpectStored(const Server& expected) {
  const Server stored = Stored();
  EXPECT_EQ(stored.name, expected.name);
  EXPECT_EQ(stored.user, expected.user);
  EXPECT_EQ(stored.password, expected.password);
  EXPECT_EQ(stored.winNT, expected.winNT);
}

// Declared first: the settings as the library has them at load.
TEST(ServerSettingsExports, ValuesAtLoad) {
  // Relies on running before any test that calls SetServer, since the settings persist in the
  // loaded library for the whole program.
  ExpectStored({u"(Local)", u"", u"", 1});
  EXPECT_EQ(VbaCall("GetExcelHDR").Scalar(), 0u);
}

TEST(ServerSettingsExports, SetServerStoresTheTexts) {
  SetServer(u"Srv\\Inst", u"sa", u"Mật khẩu", 0);
  ExpectStored({u"Srv\\Inst", u"sa", u"Mật khẩu", 0});
  // An empty server name is stored as "(local)" in lower case, and -1 reads back as 1.
  SetServer(u"", u"", u"", -1);
  ExpectStored({u"(local)", u"", u"", 1});
}

TEST(ServerSettingsExports, SetServerTakesValuesAsText) {
  ScopedVariant number = Int(5);
  ScopedVariant fraction = Number(2.5);
  ScopedVariant empty = Empty();
  // Numbers turn into their text, and Empty into an empty text.
  SetServer(*number, *fraction, *empty, 1);
  ExpectStored({u"5", u"2.5", u"", 1});
}

TEST(ServerSettingsExports, ValueThatIsNotTextChangesNothing) {
  SetServer(u"Before", u"u", u"p", 0);
  ScopedVariant text = Text(u"After");
  ScopedVariant null = Null();
  // A Null in any text argument drops the whole call: not even the server, given as text, changes.
  SetServer(*text, *null, *text, -1);
  SetServer(*text, *text, *null, -1);
  ExpectStored({u"Before", u"u", u"p", 0});
}

// A Boolean argument counts by its low byte; VBA's True is -1.
TEST(ServerSettingsExports, BooleanArgumentsCountByTheirLowByte) {
  // Worked example: -1 is 0xFFFFFFFF with low byte 0xFF, stored as 1. 0x100 and 0xFF00 are
  // non-zero but have a zero low byte, so they are stored as 0.
  const std::pair<int32_t, uint32_t> cases[] = {{-1, 1}, {1, 1}, {0x80, 1}, {0, 0}, {0x100, 0}, {0xFF00, 0}};
  for (const auto& [argument, stored] : cases) {
    SetServer(u"s", u"", u"", argument);
    EXPECT_EQ(VbaCall("IsAuthSvrWinNT").Scalar(), stored) << argument;
    VbaCall("SetExcelHDR").Long(argument).Procedure();
    EXPECT_EQ(VbaCall("GetExcelHDR").Scalar(), stored) << argument;
  }
  // Puts the header flag back to 0, its value at load, for later tests.
  VbaCall("SetExcelHDR").Long(0).Procedure();
}

std::u16string PropertyValue(const VARIANT& text, const VARIANT& key) {
  ScopedVariant result;
  VbaCall("GetPropertyValue").Variant(text).Variant(key).IntoVariant(result.Get());
  return TextOf(*result);
}

std::u16string PropertyValue(std::u16string_view text, std::u16string_view key) {
  ScopedVariant t = Text(text);
  ScopedVariant k = Text(key);
  return PropertyValue(*t, *k);
}

TEST(GetPropertyValueExport, ValueOfTheFirstClosedPair) {
  // Key names match with their letter case, and only in a pair closed by ";".
  EXPECT_EQ(PropertyValue(u"DBKEY=abc;", u"DBKEY"), u"abc");
  EXPECT_EQ(PropertyValue(u"DBKEY=abc;", u"dbkey"), u"");
  EXPECT_EQ(PropertyValue(u"DBKEY=abc", u"DBKEY"), u"");
  // Spaces around the key and around the value are trimmed.
  EXPECT_EQ(PropertyValue(u"A=1; FILE = C:\\x.xls ;", u"FILE"), u"C:\\x.xls");
  // A name that merely begins with the key also matches.
  EXPECT_EQ(PropertyValue(u"FILEX=1;", u"FILE"), u"1");
  ScopedVariant number = Int(7);
  ScopedVariant pairs = Text(u"7=seven;");
  ScopedVariant null = Null();
  // A numeric key is taken as its text, "7". A Null in either argument gives empty text.
  EXPECT_EQ(PropertyValue(*pairs, *number), u"seven");
  EXPECT_EQ(PropertyValue(*null, *number), u"");
  EXPECT_EQ(PropertyValue(*pairs, *null), u"");
}

// The companion product's key, as the test found it, is put back after each test.
class ZentraRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistryKey key;
    // Records whether the key existed, and its two values, so TearDown can restore them whatever
    // the test did.
    existed_ = RegOpenKeyExW(HKEY_CURRENT_USER, kZentraKey, 0, KEY_QUERY_VALUE, key.Out()) == ERROR_SUCCESS;
    if (existed_) {
      path_ = Read(key.Get(), kZentraPathValue);
      password_ = Read(key.Get(), kZentraPasswordValue);
    }
  }
  void TearDown() override {
    if (!existed_) {
      // The key was absent before the test, so it is deleted rather than restored.
      RegDeleteKeyW(HKEY_CURRENT_USER, kZentraKey);
      return;
    }
    Restore(kZentraPathValue, path_);
    Restore(kZentraPasswordValue, password_);
  }

  static bool KeyExists() {
    RegistryKey key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, kZentraKey, 0, KEY_QUERY_VALUE, key.Out()) == ERROR_SUCCESS;
  }
  static void Write(const wchar_t* name, std::u16string_view value) {
    const std::u16string text(value);
    // The size in bytes includes the terminating NUL: "ab" takes (2 + 1) * 2 = 6.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kZentraKey, name, REG_SZ, text.c_str(),
                              static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
  }
  static void Remove(const wchar_t* name) { RegDeleteKeyValueW(HKEY_CURRENT_USER, kZentraKey, name); }

 private:
  static std::optional<std::u16string> Read(HKEY key, const wchar_t* name) {
    wchar_t buffer[1024] = {};
    // One character is held back so the zeroed buffer always ends in NUL.
    DWORD bytes = sizeof buffer - sizeof(wchar_t);
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    return std::u16string(AsUtf16(buffer));
  }
  static void Restore(const wchar_t* name, const std::optional<std::u16string>& value) {
    // A value that was absent at SetUp is deleted again, rather than written empty.
    if (value) {
      Write(name, *value);
    } else {
      Remove(name);
    }
  }

  bool existed_ = false;
  std::optional<std::u16string> path_;
  std::optional<std::u16string> password_;
};

TEST_F(ZentraRegistryTest, PathFromTheRegistryValue) {
  Write(kZentraPathValue, u"C:\\Chương trình\\Zentra");
  EXPECT_EQ(TextExport("GetPathZentra"), u"C:\\Chương trình\\Zentra\\Zentra.mdb");
}

TEST_F(ZentraRegistryTest, MissingValueGivesTheFileNameAlone) {
  // Writing first guarantees the key exists, so removing the value leaves the key without it.
  Write(kZentraPathValue, u"x");
  Remove(kZentraPathValue);
  EXPECT_EQ(TextExport("GetPathZentra"), u"\\Zentra.mdb");
}

TEST_F(ZentraRegistryTest, MissingKeyIsCreated) {
  // With the key gone, reading the path through the export must create the key again.
  RegDeleteKeyW(HKEY_CURRENT_USER, kZentraKey);
  ASSERT_FALSE(KeyExists());
  EXPECT_EQ(TextExport("GetPathZentra"), u"\\Zentra.mdb");
  EXPECT_TRUE(KeyExists());
}

TEST_F(ZentraRegistryTest, ValueOfAnotherTypeCountsAsMissing) {
  const DWORD number = 5;
  // A DWORD under the path's name must be treated like no value at all.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kZentraKey, kZentraPathValue, REG_DWORD, &number, sizeof number),
            ERROR_SUCCESS);
  EXPECT_EQ(TextExport("GetPathZentra"), u"\\Zentra.mdb");
}

TEST_F(ZentraRegistryTest, CompanionPasswordIsASettingWithABuiltInDefault) {
  Remove(kZentraPasswordValue);
  EXPECT_EQ(CompanionDatabasePassword(), u"PLORVETS");
  Write(kZentraPasswordValue, u"Khác");
  EXPECT_EQ(CompanionDatabasePassword(), u"Khác");
  // An empty stored password is used as it is, not replaced by the default.
  Write(kZentraPasswordValue, u"");
  EXPECT_EQ(CompanionDatabasePassword(), u"");
  RegDeleteKeyW(HKEY_CURRENT_USER, kZentraKey);
  EXPECT_EQ(CompanionDatabasePassword(), u"PLORVETS");
  EXPECT_FALSE(KeyExists()) << "reading the password creates nothing";
}

}  // namespace
