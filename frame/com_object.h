// The base of the library's COM objects and their class factories.
//
// ComObject<Derived, Interfaces...> implements IUnknown for an object that implements the listed
// interfaces: QueryInterface answers each listed interface and the interfaces it derives from
// (IUnknown through the first listed one), sets the out pointer to null for any other, and the
// reference count is interlocked. Every living object counts in the module count that
// DllCanUnloadNow reads. Objects are created with a count of 1 and delete themselves when the
// count falls to 0.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>

#include <new>
#include <type_traits>
#include <utility>

#include "frame/boundary.h"
#include "type_library.h"

namespace tdl {

// Living objects plus server locks (IClassFactory::LockServer).
void ModuleLock();
void ModuleUnlock();
LONG ModuleLockCount();

namespace com_object_detail {

// Interfaces that a listed interface may derive from, and that QueryInterface must answer too.
template <typename I, typename Base>
bool AnswerBase(I* self, REFIID iid, void** out) {
  if constexpr (std::is_base_of_v<Base, I> && !std::is_same_v<Base, I>) {
    if (IsEqualIID(iid, __uuidof(Base))) {
      *out = static_cast<Base*>(self);
      return true;
    }
  }
  return false;
}

template <typename I>
bool Answer(I* self, REFIID iid, void** out) {
  if (IsEqualIID(iid, __uuidof(I))) {
    *out = self;
    return true;
  }
  return AnswerBase<I, IDispatch>(self, iid, out) || AnswerBase<I, IProvideClassInfo>(self, iid, out) ||
         AnswerBase<I, IOleWindow>(self, iid, out) || AnswerBase<I, IPersist>(self, iid, out) ||
         AnswerBase<I, IViewObject>(self, iid, out) || AnswerBase<I, IDTExtensibility2>(self, iid, out);
}

template <typename First, typename... Rest>
struct FirstOf {
  using type = First;
};

}  // namespace com_object_detail

template <typename Derived, typename... Interfaces>
class ComObject : public Interfaces... {
 public:
  using FirstInterface = typename com_object_detail::FirstOf<Interfaces...>::type;

  ComObject() { ModuleLock(); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  virtual ~ComObject() { ModuleUnlock(); }

  // Creates an object with a count of 1; the caller owns that reference.
  template <typename... Args>
  static Derived* Create(Args&&... args) {
    return new Derived(std::forward<Args>(args)...);
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) {
      *out = static_cast<IUnknown*>(static_cast<FirstInterface*>(this));
    } else if (!(com_object_detail::Answer<Interfaces>(static_cast<Interfaces*>(this), iid, out) || ...)) {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&count_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG count = InterlockedDecrement(&count_);
    if (count == 0) delete static_cast<Derived*>(this);
    return static_cast<ULONG>(count);
  }

  // The object's own IUnknown.
  IUnknown* Unknown() { return static_cast<IUnknown*>(static_cast<FirstInterface*>(this)); }

 private:
  LONG count_ = 1;
};

// A class whose factory exists but creates nothing yet (CLASS_E_CLASSNOTAVAILABLE).
struct NotAvailable;

// The class factory of class T: creates T with a count of 1, asks it for the interface wanted,
// then releases its own reference, so that a failed query leaves nothing behind.
template <typename T>
class ClassFactory : public ComObject<ClassFactory<T>, IClassFactory> {
 public:
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if constexpr (std::is_same_v<T, NotAvailable>) {
      return CLASS_E_CLASSNOTAVAILABLE;
    } else {
      return CreateObject(outer, iid, out);
    }
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock) {
      ModuleLock();
    } else {
      ModuleUnlock();
    }
    return S_OK;
  }

 private:
  static HRESULT CreateObject(IUnknown* outer, REFIID iid, void** out) {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return HResultExport({&IID_IClassFactory, u"Tandelo"}, [&] {
      T* object = new T();
      const HRESULT hr = object->QueryInterface(iid, out);
      object->Release();
      return hr;
    });
  }
};

}  // namespace tdl

namespace tdl {

// The class factory of T, asked for `iid`: what DllGetClassObject hands out.
template <typename T>
HRESULT GetClassFactory(REFIID iid, void** out) {
  ClassFactory<T>* factory = ClassFactory<T>::Create();
  const HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

}  // namespace tdl
