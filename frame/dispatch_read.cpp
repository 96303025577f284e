#include "frame/dispatch_read.h"

#include <algorithm>
#include <vector>

#include "frame/text.h"
#include "frame/variant_args.h"

namespace tdl {

namespace {
constexpr LCID kSystemDefaultLocale = 2048;

// Calls `member` of `object` by name; raises the call's failure.
void InvokeByName(IDispatch* object, const char16_t* member, WORD flags, DISPPARAMS* params, VARIANT* result) {
  if (object == nullptr) throw ComFailure{E_POINTER};
  LPOLESTR name = const_cast<LPOLESTR>(AsWide(member));
  DISPID id = DISPID_UNKNOWN;
  ThrowIfFailed(object->GetIDsOfNames(IID_NULL, &name, 1, kSystemDefaultLocale, &id));
  EXCEPINFO exception{};
  UINT argument_error = 0;
  const HRESULT hr =
      object->Invoke(id, IID_NULL, kSystemDefaultLocale, flags, params, result, &exception, &argument_error);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  ThrowIfFailed(hr);
}
}  // namespace

void DispatchWrite(IDispatch* object, const char16_t* member, const VARIANT& value) {
  VARIANTARG argument = value;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&argument, &named, 1, 1};
  InvokeByName(object, member, DISPATCH_PROPERTYPUT, &params, nullptr);
}

void DispatchRead(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments,
                  VARIANT* result) {
  // Invoke takes the arguments last first.
  std::vector<VARIANTARG> reversed(arguments.begin(), arguments.end());
  std::reverse(reversed.begin(), reversed.end());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  VariantInit(result);
  InvokeByName(object, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, result);
}

}  // namespace tdl
