// Late-bound calls for the tests of automation objects (the Office double, the ADO stand-in), made
// as a client of Excel or ADO makes them: names looked up with GetIDsOfNames, Invoke with named
// arguments first and positional ones last first; the outcome keeps the HRESULT, the result and
// the exception information.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/double/owned_variant.h"
#include "tests/host/vba_host.h"

namespace tdl::office {

struct Arg {
  const char16_t* name;  // nullptr for a positional argument
  OwnedVariant value;
};
inline Arg Pos(VARIANT v) { return {nullptr, OwnedVariant::Adopt(v)}; }
inline Arg Named(const char16_t* name, VARIANT v) { return {name, OwnedVariant::Adopt(v)}; }

struct Outcome {
  HRESULT hr = E_FAIL;
  OwnedVariant value;
  UINT argument_error = 0;
  EXCEPINFO exception{};
  std::u16string source;
  std::u16string description;
};

// One late-bound call: the member and the named arguments looked up together, then Invoke with
// the named arguments first and the positional ones last first.
inline Outcome Dispatch(IDispatch* object, const char16_t* member, WORD flags, std::vector<Arg> args = {},
                 LCID locale = 2048) {
  Outcome out;
  std::vector<LPOLESTR> names{const_cast<LPOLESTR>(reinterpret_cast<LPCOLESTR>(member))};
  std::vector<VARIANTARG> rgvarg;
  for (const Arg& a : args) {
    if (a.name == nullptr) continue;
    names.push_back(const_cast<LPOLESTR>(reinterpret_cast<LPCOLESTR>(a.name)));
    rgvarg.push_back(a.value.Get());
  }
  for (auto it = args.rbegin(); it != args.rend(); ++it) {
    if (it->name == nullptr) rgvarg.push_back(it->value.Get());
  }
  std::vector<DISPID> ids(names.size() + 1, DISPID_UNKNOWN);
  out.hr = object->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()), locale, ids.data());
  if (FAILED(out.hr)) return out;
  UINT named = static_cast<UINT>(names.size() - 1);
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
    // The value to put is the last positional argument given, named DISPID_PROPERTYPUT.
    VARIANTARG value = rgvarg[named];
    rgvarg.erase(rgvarg.begin() + named);
    rgvarg.insert(rgvarg.begin(), value);
    ids.insert(ids.begin() + 1, DISPID_PROPERTYPUT);
    ++named;
  }
  DISPPARAMS params{rgvarg.data(), ids.data() + 1, static_cast<UINT>(rgvarg.size()), named};
  out.hr = object->Invoke(ids[0], IID_NULL, locale, flags, &params, out.value.Out(), &out.exception,
                          &out.argument_error);
  out.source = TextOf(out.exception.bstrSource);
  out.description = TextOf(out.exception.bstrDescription);
  SysFreeString(out.exception.bstrSource);
  SysFreeString(out.exception.bstrDescription);
  SysFreeString(out.exception.bstrHelpFile);
  return out;
}

inline Outcome Get(IDispatch* object, const char16_t* member, std::vector<Arg> args = {}) {
  return Dispatch(object, member, DISPATCH_PROPERTYGET, std::move(args));
}
inline Outcome Call(IDispatch* object, const char16_t* member, std::vector<Arg> args = {}) {
  return Dispatch(object, member, DISPATCH_METHOD, std::move(args));
}
inline Outcome Put(IDispatch* object, const char16_t* member, VARIANT value) {
  std::vector<Arg> args;
  args.push_back(Pos(value));
  return Dispatch(object, member, DISPATCH_PROPERTYPUT, std::move(args));
}

// The object a successful call returned.
inline IDispatch* ObjectOf(const Outcome& out) {
  EXPECT_EQ(out.hr, S_OK);
  EXPECT_EQ(out.value.Type(), VT_DISPATCH);
  return out.value.Type() == VT_DISPATCH ? V_DISPATCH(&out.value.Get()) : nullptr;
}
inline std::u16string TextResult(const Outcome& out) {
  EXPECT_EQ(out.hr, S_OK) << std::hex << out.hr << " " << host::Utf8(out.description);
  return out.value.Type() == VT_BSTR ? TextOf(V_BSTR(&out.value.Get())) : u"<not a text>";
}
inline LONG LongResult(const Outcome& out) {
  EXPECT_EQ(out.hr, S_OK);
  OwnedVariant number;
  VariantChangeType(number.Out(), const_cast<VARIANT*>(&out.value.Get()), 0, VT_I4);
  return V_I4(&number.Get());
}

}  // namespace tdl::office
