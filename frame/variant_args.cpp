#include "frame/variant_args.h"

#include "frame/boundary.h"
#include "frame/com_ptr.h"
#include "frame/text.h"

namespace tdl {
namespace {

bool IsObjectType(VARTYPE type) { return (type & ~VT_BYREF) == VT_DISPATCH || (type & ~VT_BYREF) == VT_UNKNOWN; }

// The object that `value` holds, as IDispatch, with a reference of its own; null when it holds no
// object or the object has no IDispatch. Runs inside the caller's guard: the object's QueryInterface
// is its own code, and a reference pointer may be the caller's.
IDispatch* DispatchOf(const VARIANT& value) {
  IUnknown* object = nullptr;
  switch (V_VT(&value)) {
    case VT_DISPATCH: object = V_DISPATCH(&value); break;
    case VT_UNKNOWN: object = V_UNKNOWN(&value); break;
    case VT_DISPATCH | VT_BYREF: object = V_DISPATCHREF(&value) == nullptr ? nullptr : *V_DISPATCHREF(&value); break;
    case VT_UNKNOWN | VT_BYREF: object = V_UNKNOWNREF(&value) == nullptr ? nullptr : *V_UNKNOWNREF(&value); break;
    default: break;
  }
  if (object == nullptr) return nullptr;
  IDispatch* dispatch = nullptr;
  if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) return nullptr;
  return dispatch;
}

void FreeExceptionTexts(EXCEPINFO& exception) {
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
}

// The object's default value (DISPID_VALUE, property get) in `out`.
HRESULT ReadDefaultValue(const VARIANT& value, LCID locale, VARIANT& out) {
  ComPtr<IDispatch> object;
  EXCEPINFO exception{};
  HRESULT hr = DISP_E_TYPEMISMATCH;
  // Everything the object's code touches is made before the guard, released after it.
  const bool completed = RunContained([&] {
    *object.Out() = DispatchOf(value);
    if (object.Get() == nullptr) return;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    hr = object->Invoke(DISPID_VALUE, IID_NULL, locale, DISPATCH_PROPERTYGET, &none, &out, &exception, nullptr);
  });
  FreeExceptionTexts(exception);
  if (!completed) {
    VariantInit(&out);  // whatever the object left there is not trusted
    return E_UNEXPECTED;
  }
  if (FAILED(hr)) return hr == DISP_E_EXCEPTION ? hr : DISP_E_TYPEMISMATCH;
  if (IsObjectType(V_VT(&out))) {
    VariantClear(&out);
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

}  // namespace

HRESULT ChangeVariantType(VARIANT& out, const VARIANT& value, LCID locale, USHORT flags, VARTYPE type) {
  if (!IsObjectType(V_VT(&value)) || IsObjectType(type)) {
    return VariantChangeTypeEx(&out, const_cast<VARIANT*>(&value), locale, flags, type);
  }
  ScopedVariant plain;
  if (const HRESULT hr = ReadDefaultValue(value, locale, *plain); FAILED(hr)) return hr;
  return VariantChangeTypeEx(&out, plain.Get(), locale, flags, type);
}

ArgCopy::ArgCopy(const VARIANT& caller) {
  if (V_VT(&caller) < VT_BSTR) {
    *copy_ = caller;  // no resources to share
    return;
  }
  ThrowIfFailed(VariantCopy(copy_.Get(), const_cast<VARIANT*>(&caller)));
}

std::u16string ArgCopy::Text() {
  if (copy_.Type() != VT_BSTR) {
    ScopedVariant text;
    ThrowIfFailed(ChangeVariantType(*text, *copy_, LOCALE_USER_DEFAULT, 0, VT_BSTR));
    VariantClear(copy_.Get());
    *copy_ = text.Release();
  }
  return std::u16string(BstrView(V_BSTR(copy_.Get())));
}

}  // namespace tdl
