// Small automation objects for tests: an IDispatch whose default property gives a chosen value
// (or fails), counting its references so a test can assert that the library released it.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <optional>
#include <string>

namespace tdl::host {

class TestObject : public IDispatch {
 public:
  // Without a default value, reading the default property fails with DISP_E_MEMBERNOTFOUND.
  explicit TestObject(std::optional<std::u16string> default_value = std::nullopt)
      : default_value_(std::move(default_value)) {}
  virtual ~TestObject() = default;

  ULONG References() const { return references_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the test's stack
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override;

 private:
  ULONG references_ = 1;
  std::optional<std::u16string> default_value_;
};

// An object whose default property runs `act` instead of answering: a fault, a deep recursion, ...
class MisbehavingObject : public TestObject {
 public:
  using Act = void (*)();
  explicit MisbehavingObject(Act act) : TestObject(u"never"), act_(act) {}
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    act_();
    return S_OK;
  }

 private:
  Act act_;
};

// Writes to address 0: an access violation.
inline void FaultOnWrite() { *static_cast<volatile int*>(nullptr) = 0; }

// A Variant holding `object` (with a reference of its own).
inline VARIANT ObjectVariant(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = object;
  object->AddRef();
  return v;
}

}  // namespace tdl::host
