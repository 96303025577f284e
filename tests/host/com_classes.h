// Creating the library's COM classes in a test without registration: the class factory comes from
// the OCX's own DllGetClassObject, as COM would get it.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "frame/com_ptr.h"
#include "tests/host/vba_host.h"

namespace tdl::host {

inline HRESULT GetClassObjectFromOcx(REFCLSID clsid, REFIID iid, void** out) {
  using Entry = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);
  return ExportAs<Entry>("DllGetClassObject")(clsid, iid, out);
}
inline HRESULT CanUnloadOcx() { return ExportAs<HRESULT(__stdcall*)()>("DllCanUnloadNow")(); }

template <typename I>
ComPtr<I> CreateFromOcx(REFCLSID clsid) {
  ComPtr<IClassFactory> factory;
  if (FAILED(GetClassObjectFromOcx(clsid, IID_IClassFactory, factory.OutVoid()))) return {};
  ComPtr<I> object;
  factory->CreateInstance(nullptr, __uuidof(I), object.OutVoid());
  return object;
}

// The description of the thread's error information, empty when there is none.
inline std::u16string LastErrorDescription() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return {};
  BSTR description = nullptr;
  info->GetDescription(&description);
  std::u16string text = description != nullptr ? reinterpret_cast<const char16_t*>(description) : u"";
  SysFreeString(description);
  info->Release();
  return text;
}

// Runs the thread's message loop for `milliseconds`.
inline void PumpMessages(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(1);
  } while (GetTickCount() - start < milliseconds);
}

// A sink for an outgoing dispatch interface: counts each DISPID it receives and lets a test act on
// each call.
class EventSink : public IDispatch {
 public:
  explicit EventSink(const IID& events) : events_(events) {}
  virtual ~EventSink() = default;
  int Count(DISPID id) const {
    int n = 0;
    for (DISPID d : calls_) n += d == id;
    return n;
  }
  // Called for each event with its parameters.
  void (*on_event)(EventSink& sink, DISPID id, DISPPARAMS* params) = nullptr;
  void* context = nullptr;
  ULONG References() const { return references_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, events_)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the test's stack
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    calls_.push_back(id);
    if (on_event != nullptr) on_event(*this, id, params);
    return S_OK;
  }

 private:
  IID events_;
  ULONG references_ = 1;
  std::vector<DISPID> calls_;
};

// Connects `sink` to the default source of `object`; the cookie, 0 when it failed.
inline DWORD Connect(IUnknown* object, const IID& events, IUnknown* sink) {
  ComPtr<IConnectionPointContainer> container;
  if (FAILED(object->QueryInterface(IID_IConnectionPointContainer, container.OutVoid()))) return 0;
  ComPtr<IConnectionPoint> point;
  if (FAILED(container->FindConnectionPoint(events, point.Out()))) return 0;
  DWORD cookie = 0;
  point->Advise(sink, &cookie);
  return cookie;
}
inline void Disconnect(IUnknown* object, const IID& events, DWORD cookie) {
  ComPtr<IConnectionPointContainer> container;
  object->QueryInterface(IID_IConnectionPointContainer, container.OutVoid());
  ComPtr<IConnectionPoint> point;
  container->FindConnectionPoint(events, point.Out());
  point->Unadvise(cookie);
}

}  // namespace tdl::host
