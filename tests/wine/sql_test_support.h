// What the SQL tests on Wine share: members of automation objects called by name, cell values as
// text, and a fixture that registers the ADO stand-in and gives each test a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "frame/com_handles.h"
#include "frame/text.h"
#include "tests/ado_standin/standin_client.h"

namespace tdl::sqltest {

inline std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// A member of an automation object called by name with positional arguments (natural order; for
// a put the last is the value); the value, Empty when the call fails.
inline VARIANT Call(IDispatch* object, const wchar_t* member, WORD flags, std::vector<VARIANT> args = {}) {
  VARIANT value;
  VariantInit(&value);
  if (object == nullptr) return value;
  LPOLESTR name = const_cast<LPOLESTR>(member);
  DISPID id = 0;
  if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return value;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  const bool isPut = flags == DISPATCH_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), isPut ? &put : nullptr, static_cast<UINT>(reversed.size()), isPut ? 1u : 0u};
  object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, isPut ? nullptr : &value, nullptr, nullptr);
  return value;
}

inline bool HasMember(IDispatch* object, const wchar_t* member) {
  LPOLESTR name = const_cast<LPOLESTR>(member);
  DISPID id = 0;
  return SUCCEEDED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
}

// A value as text ("<empty>" for Empty, "<?>" when it has no text).
inline std::u16string CellText(const VARIANT& value) {
  ScopedVariant text;
  if (V_VT(&value) == VT_EMPTY) return u"<empty>";
  if (FAILED(VariantChangeType(text.Get(), const_cast<VARIANT*>(&value), 0, VT_BSTR))) return u"<?>";
  return std::u16string(BstrView(V_BSTR(text.Get())));
}

// Registers the stand-in once per program; each test gets the folder "<prefix><test name>".
class StandInTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitialize(nullptr);
    ASSERT_TRUE(ado_standin::Register());
  }
  std::wstring TestFolder(const std::wstring& prefix) const {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return ado_standin::FixtureFolder(prefix + std::wstring(test.begin(), test.end()));
  }
};

}  // namespace tdl::sqltest
