#include "windows/dispatch_property.h"

#include "frame/variant_args.h"

namespace tdl {

ComRef<IDispatch> DispatchOf(const VARIANT& value) {
  ScopedVariant plain;
  ThrowIfFailed(VariantCopyInd(plain.Get(), const_cast<VARIANT*>(&value)));
  ComRef<IDispatch> object;
  if (plain.Type() == VT_DISPATCH && V_DISPATCH(plain.Get()) != nullptr) {
    ThrowIfFailed(V_DISPATCH(plain.Get())->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Out())));
  } else if (plain.Type() == VT_UNKNOWN && V_UNKNOWN(plain.Get()) != nullptr) {
    ThrowIfFailed(V_UNKNOWN(plain.Get())->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Out())));
  } else {
    throw ComFailure{DISP_E_TYPEMISMATCH};
  }
  return object;
}

void ReadProperty(IDispatch* object, const wchar_t* name, ScopedVariant& out) {
  ThrowIfFailed(VariantClear(out.Get()));
  DISPID id = DISPID_UNKNOWN;
  auto* names = const_cast<LPOLESTR>(name);
  ThrowIfFailed(object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_SYSTEM_DEFAULT, &id));
  DISPPARAMS no_arguments{nullptr, nullptr, 0, 0};
  EXCEPINFO exception{};
  UINT argument_error = 0;
  const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET | DISPATCH_METHOD,
                                    &no_arguments, out.Get(), &exception, &argument_error);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  ThrowIfFailed(hr);
}

}  // namespace tdl
