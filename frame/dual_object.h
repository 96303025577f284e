// Objects with a dual interface: IDispatch is answered through the interface's type description
// (ITypeInfo::Invoke on the object's own vtable), so that a dispatch call and a vtable call run the
// same member; a failing member's error information reaches the dispatch caller as its exception.
// ISupportErrorInfo says that the dual interface sets error information.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <olectl.h>

#include "frame/boundary.h"
#include "frame/com_object.h"
#include "frame/own_type_library.h"

namespace tdl {

template <typename Derived, typename Dual, typename... More>
class DualObject : public ComObject<Derived, Dual, ISupportErrorInfo, More...> {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return HResultExport(Where(), [&] { *info = OwnTypeInfo(__uuidof(Dual)).Detach(); });
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return HResultExport(Where(), [&] { return OwnTypeInfo(__uuidof(Dual))->GetIDsOfNames(names, count, ids); });
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argument_error) override {
    ComPtr<ITypeInfo> info;
    const HRESULT hr = HResultExport(Where(), [&] { info = OwnTypeInfo(__uuidof(Dual)); });
    if (FAILED(hr)) return hr;
    return info->Invoke(static_cast<Dual*>(this), id, flags, params, result, exception, argument_error);
  }
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, __uuidof(Dual)) || IsEqualIID(iid, IID_IDispatch) ? S_OK : S_FALSE;
  }

 protected:
  // Error information of the dual interface's members, with the class's programmatic identifier.
  ErrorSource Where() const { return {&__uuidof(Dual), static_cast<const Derived*>(this)->kProgId}; }

  // A member of the dual interface: `body` under the boundary, failures as error information.
  template <typename Body>
  HRESULT Member(Body&& body) {
    return HResultExport(Where(), body);
  }
  // A property getter: `body`'s value into `out`.
  template <typename T, typename Body>
  HRESULT Get(T* out, Body&& body) {
    if (out == nullptr) return E_POINTER;
    return Member([&] { *out = body(); });
  }
  static VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
  // An enumeration value from 0 to `last`, else "Invalid property value".
  static void CheckEnum(LONG value, LONG last) {
    if (value < 0 || value > last) throw ComError(CTL_E_INVALIDPROPERTYVALUE, u"Invalid property value");
  }
};

}  // namespace tdl
