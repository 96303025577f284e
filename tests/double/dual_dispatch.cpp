/*
 * Adapters that let an early-bound interface method run through the object's own
 * IDispatch::Invoke. CallMember packs the arguments and maps a run-time error to thread error
 * information. The Take functions move a typed result out of a returned Variant.
 */
#include "tests/double/dual_dispatch.h"

#include <vector>

namespace tdl::office {

HRESULT CallMember(DispatchObject& object, DISPID id, WORD flags, std::initializer_list<VARIANT> arguments,
                   VARIANT* result) {
  std::vector<VARIANT> reversed(arguments.begin(), arguments.end());
  // DISPPARAMS expects arguments last-first, so the parameter-order list is reversed in place: for
  // {a, b, c} rgvarg becomes {c, b, a}.
  for (size_t i = 0; i < reversed.size() / 2; ++i) std::swap(reversed[i], reversed[reversed.size() - 1 - i]);
  DISPID put_id = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // A property put must name its value argument DISPID_PROPERTYPUT, or Invoke does not treat it as
  // the assigned value.
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &put_id;
    params.cNamedArgs = 1;
  }
  EXCEPINFO exception{};
  UINT argument_error = 0;
  const HRESULT hr = object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &argument_error);
  // Success and every failure other than a run-time error pass through unchanged.
  if (hr != DISP_E_EXCEPTION) return hr;
  ICreateErrorInfo* create = nullptr;
  if (SUCCEEDED(CreateErrorInfo(&create))) {
    create->SetSource(exception.bstrSource);
    create->SetDescription(exception.bstrDescription);
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      SetErrorInfo(0, info);
      info->Release();
    }
    create->Release();
  }
  // The EXCEPINFO strings belong to the caller of Invoke and are freed whether or not the error
  // information was created.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (FAILED(exception.scode)) return exception.scode;
  return E_FAIL;
}

BSTR TakeText(VARIANT& value) {
  if (V_VT(&value) != VT_BSTR) return nullptr;
  BSTR text = V_BSTR(&value);
  // Marking the Variant empty moves the BSTR out, so Get's later VariantClear does not free the
  // string the caller now owns.
  V_VT(&value) = VT_EMPTY;
  return text;
}

IDispatch* TakeObject(VARIANT& value) {
  if (V_VT(&value) != VT_DISPATCH) return nullptr;
  IDispatch* object = V_DISPATCH(&value);
  // Marking the Variant empty moves the reference out, so Get's VariantClear does not release it.
  V_VT(&value) = VT_EMPTY;
  return object;
}

LONG TakeLong(VARIANT& value) {
  VARIANT number;
  VariantInit(&number);
  LONG result = 0;
  // Any value convertible to VT_I4 is accepted; anything else yields 0 rather than an error.
  if (SUCCEEDED(VariantChangeType(&number, &value, 0, VT_I4))) result = V_I4(&number);
  return result;
}

VARIANT_BOOL TakeBool(VARIANT& value) {
  return V_VT(&value) == VT_BOOL ? V_BOOL(&value) : VARIANT_FALSE;
}

}  // namespace tdl::office
