// Tandelo.ocx as a user receives it: its version resource, and no debug information inside (it
// is kept in debug/Tandelo.ocx.debug of the build tree, which the file names).
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/vba_host.h"

namespace {

using tdl::host::kOcxFileName;
using tdl::host::kOcxName;

// Looks up one named string of the version resource; a failed lookup or a null value gives
// "<missing>", so a wrong entry fails as a readable mismatch instead of dereferencing null.
std::wstring VersionText(const std::vector<char>& info, const wchar_t* name) {
  wchar_t* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || value == nullptr) {
    return L"<missing>";
  }
  return std::wstring(value);
}

TEST(ShippedFile, CarriesItsVersionResource) {
  DWORD ignored = 0;
  // Zero means no version resource or an unreadable file, so there would be nothing further to
  // parse.
  const DWORD size = GetFileVersionInfoSizeW(kOcxFileName, &ignored);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(kOcxFileName, 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // 0xFEEF04BD is the signature every VS_FIXEDFILEINFO begins with.
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  // HIWORD takes the major number; the whole most significant word must also match the product
  // version.
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 2u) << "the type library's major version";
  EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);

  EXPECT_EQ(VersionText(info, L"CompanyName"), L"Corvane");
  EXPECT_EQ(VersionText(info, L"ProductName"), L"Tandelo");
  EXPECT_EQ(VersionText(info, L"OriginalFilename"), kOcxFileName);
  EXPECT_NE(VersionText(info, L"FileDescription").find(L"VBA"), std::wstring::npos);
  EXPECT_EQ(VersionText(info, L"FileVersion"), VersionText(info, L"ProductVersion"));
}

// Reads a whole file as bytes; a file that cannot be opened gives the empty string.
std::string Contents(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShippedFile, IsStrippedAndNamesItsDebugFile) {
  const std::string ocx = Contents(kOcxName);
  ASSERT_FALSE(ocx.empty());
  // Searched as raw bytes: the section name being present means debug sections were left in.
  EXPECT_EQ(ocx.find(".debug_info"), std::string::npos) << "debug information left in the shipped file";
  const std::string debug_name = std::string(kOcxName) + ".debug";
  EXPECT_NE(ocx.find(debug_name), std::string::npos) << "no link to the debug file";
  // The path is relative to the working directory of the test run.
  const std::string debug = Contents(("../debug/" + debug_name).c_str());
  EXPECT_NE(debug.find(".debug_info"), std::string::npos) << "debug/" << debug_name << " holds no debug information";
}

}  // namespace
