// An object of the double that also implements an Office dual interface early bound: its vtable
// methods run the same table-declared members as its IDispatch, so a call through the interface
// and a call by name behave alike, are both recorded in InvokeLog() and both fail as a test
// injected. The class lists its members as any Dispatchable does and implements each vtable
// method with CallMember.
//
//   class CtpFactory : public DualDispatchable<CtpFactory, ICTPFactory> { ... };
//
// Pointers to the object as IDispatch are taken through `AsDispatch()` (the object has two
// IDispatch bases: the table's and the interface's, with one shared implementation).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <initializer_list>

#include "tests/double/dispatch_object.h"

namespace tdl::office {

// Runs member `id` of `object` through its own Invoke with `arguments` in parameter order. A
// run-time error of the double (DISP_E_EXCEPTION) becomes the thread's error information and its
// code (its scode, or E_FAIL), as an early-bound call of an Office interface returns it.
HRESULT CallMember(DispatchObject& object, DISPID id, WORD flags, std::initializer_list<VARIANT> arguments,
                   VARIANT* result);

template <class T, class Interface>
class DualDispatchable : public Dispatchable<T>, public Interface {
 public:
  IDispatch* AsDispatch() { return static_cast<DispatchObject*>(this); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out != nullptr && IsEqualIID(iid, __uuidof(Interface))) {
      *out = static_cast<Interface*>(this);
      DispatchObject::AddRef();
      return S_OK;
    }
    return DispatchObject::QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return DispatchObject::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return DispatchObject::Release(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return DispatchObject::GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return DispatchObject::GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return DispatchObject::GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argument_error) override {
    return DispatchObject::Invoke(id, iid, locale, flags, params, result, exception, argument_error);
  }

 protected:
  HRESULT Call(DISPID id, WORD flags, std::initializer_list<VARIANT> arguments = {}, VARIANT* result = nullptr) {
    return CallMember(*this, id, flags, arguments, result);
  }
  // A property get whose result is moved out of the Variant by `take` into the caller's variable.
  template <typename Out, typename Take>
  HRESULT Get(DISPID id, Out* out, Take take) {
    if (out == nullptr) return E_POINTER;
    VARIANT value;
    VariantInit(&value);
    const HRESULT hr = Call(id, DISPATCH_PROPERTYGET, {}, &value);
    if (SUCCEEDED(hr)) *out = take(value);
    VariantClear(&value);
    return hr;
  }
  HRESULT Put(DISPID id, VARIANT value) { return Call(id, DISPATCH_PROPERTYPUT, {value}); }
};

// Takers for DualDispatchable::Get.
BSTR TakeText(VARIANT& value);
IDispatch* TakeObject(VARIANT& value);
LONG TakeLong(VARIANT& value);
VARIANT_BOOL TakeBool(VARIANT& value);

}  // namespace tdl::office
