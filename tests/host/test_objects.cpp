/*
 * TestObject answers only IUnknown and IDispatch and offers no type information or names. Its only
 * member is a property get of DISPID_VALUE.
 */
#include "tests/host/test_objects.h"

#include "frame/text.h"

namespace tdl::host {

// The AddRef gives the caller a reference, which References then counts.
HRESULT TestObject::QueryInterface(REFIID iid, void** out) {
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT TestObject::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT TestObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids) {
  *ids = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

// The caller owns the returned BSTR, a fresh copy of the default value.
HRESULT TestObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
  if (id != DISPID_VALUE || !default_value_ || (flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
  if (result != nullptr) {
    VariantInit(result);
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = SysAllocStringLen(AsWide(default_value_->data()), static_cast<UINT>(default_value_->size()));
  }
  return S_OK;
}

}  // namespace tdl::host
