// The automation object that every part of the Office double is: an IDispatch whose members are
// declared once in a table (name, DISPID, parameters, get/put/method handlers) and reached by
// GetIDsOfNames and Invoke with the failure codes of an Office application:
//
//   DISP_E_UNKNOWNNAME      a member or named argument that the object does not have
//   DISP_E_MEMBERNOTFOUND   an unknown DISPID, or a member called in a way it does not support
//   DISP_E_BADPARAMCOUNT    too many arguments, or a property put without a value
//   DISP_E_PARAMNOTFOUND    a named argument DISPID that is not a parameter, or given twice
//   DISP_E_PARAMNOTOPTIONAL a required argument missing
//   DISP_E_TYPEMISMATCH     an argument that does not convert (with its position in rgvarg)
//   DISP_E_EXCEPTION        the application's own run-time error, with source and description
//
// A class declares its members like this:
//
//   class Range : public Dispatchable<Range> {
//    public:
//     static const std::vector<Member<Range>>& Members();
//     ...
//   };
//   const std::vector<Member<Range>>& Range::Members() {
//     static const std::vector<Member<Range>> members = {
//         {.name = u"Value", .id = 6, .parameters = {u"RangeValueDataType"},
//          .get = &Range::GetValue, .put = &Range::PutValue},
//         ...
//
// Every object counts its references, and the double counts its live objects and the references
// held on them, so a test can assert that the code under test released all it was given.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/double/dispatch_arguments.h"

namespace tdl::office {

// Live objects of the double, and the references held on them, in this process.
long LiveObjects();
long LiveReferences();

// How a test makes one member of one object fail: Invoke returns `code` (with the exception
// information below for DISP_E_EXCEPTION, and `argument_error` for the argument-error index), or
// raises an access violation when `fault` is set.
struct InjectedFailure {
  HRESULT code = E_FAIL;
  UINT argument_error = 0;
  WORD error_code = 0;
  SCODE scode = 0;
  std::u16string source;
  std::u16string description;
  bool fault = false;
};

// One Invoke that reached a member of the double.
struct InvokeRecord {
  std::u16string object;               // the object's type name, e.g. "Range"
  std::u16string member;               // the member's own name
  WORD flags = 0;                      // DISPATCH_METHOD, DISPATCH_PROPERTYGET, ...
  LCID locale = 0;
  UINT arguments = 0;                  // cArgs
  std::vector<std::u16string> named;   // the named arguments' parameter names, in rgvarg order
};
const std::vector<InvokeRecord>& InvokeLog();
void ClearInvokeLog();
// Whether Invoke records its calls (on by default; a module whose objects serve many calls and
// whose log nobody reads, such as the ADO stand-in, turns it off).
void RecordInvokes(bool on);

// The names of a member's parameters, in their order; the unused entries are null.
using ParameterNames = std::array<const char16_t*, 12>;

// What the generic dispatch needs to know of a member.
struct MemberShape {
  const char16_t* name;
  DISPID id;
  const ParameterNames* parameters;
  size_t parameter_count;
  size_t required;
  bool get, put, call;
};

class DispatchObject : public IDispatch {
 public:
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

  ULONG References() const { return references_; }
  // The most references the object ever had at once.
  ULONG PeakReferences() const { return peak_references_; }
  // Makes the member (by name, any letter case) fail on this object from now on.
  void FailMember(std::u16string_view member, InjectedFailure failure);

  virtual std::u16string_view TypeName() const = 0;

 protected:
  DispatchObject();
  virtual ~DispatchObject();

  // The member's index by name (any letter case) or by DISPID; -1 when the object has none.
  virtual int FindMember(std::u16string_view name) const = 0;
  virtual int FindMember(DISPID id) const = 0;
  virtual MemberShape Shape(int index) const = 0;
  // Runs the member's handler for `access` (DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or
  // DISPATCH_METHOD); returns the owned result.
  virtual VARIANT RunMember(int index, WORD access, const Arguments& args) = 0;
  // The source of the object's run-time errors.
  virtual std::u16string ExceptionSource() const = 0;

 private:
  HRESULT ApplyInjected(const InjectedFailure& failure, EXCEPINFO* exception, UINT* argument_error) const;

  ULONG references_ = 1;
  ULONG peak_references_ = 1;
  std::map<std::u16string, InjectedFailure> failures_;  // by upper-case member name
};

// One member of a class T of the double. A member has a getter, a putter, a method, or a getter
// and a putter; `available` hides it when it returns false (a property that a version lacks).
template <class T>
struct Member {
  const char16_t* name;
  DISPID id;
  ParameterNames parameters = {};
  size_t required = 0;
  VARIANT (T::*get)(const Arguments&) = nullptr;
  void (T::*put)(const Arguments&, const VARIANT&) = nullptr;
  VARIANT (T::*call)(const Arguments&) = nullptr;
  bool (T::*available)() const = nullptr;
};

bool SameName(std::u16string_view a, std::u16string_view b);

// The table-driven part of a class of the double; T provides `static const
// std::vector<Member<T>>& Members()`.
template <class T>
class Dispatchable : public DispatchObject {
 protected:
  int FindMember(std::u16string_view name) const override {
    return Find([&](const Member<T>& m) { return SameName(m.name, name); });
  }
  int FindMember(DISPID id) const override {
    return Find([&](const Member<T>& m) { return m.id == id; });
  }
  MemberShape Shape(int index) const override {
    const Member<T>& m = T::Members()[static_cast<size_t>(index)];
    size_t count = 0;
    while (count < m.parameters.size() && m.parameters[count] != nullptr) ++count;
    return {m.name, m.id, &m.parameters, count, m.required, m.get != nullptr, m.put != nullptr, m.call != nullptr};
  }
  VARIANT RunMember(int index, WORD access, const Arguments& args) override {
    const Member<T>& m = T::Members()[static_cast<size_t>(index)];
    T& self = static_cast<T&>(*this);
    if (access == DISPATCH_PROPERTYPUT) {
      (self.*m.put)(args, args.PutValue());
      return VARIANT{};
    }
    return access == DISPATCH_METHOD ? (self.*m.call)(args) : (self.*m.get)(args);
  }

 private:
  template <typename Match>
  int Find(Match match) const {
    const std::vector<Member<T>>& members = T::Members();
    for (size_t i = 0; i < members.size(); ++i) {
      const Member<T>& m = members[i];
      if (!match(m)) continue;
      if (m.available != nullptr && !(static_cast<const T&>(*this).*m.available)()) return -1;
      return static_cast<int>(i);
    }
    return -1;
  }
};

// A counted reference to an object of the double, copyable.
template <class T>
class Shared {
 public:
  Shared() = default;
  // Takes over the reference that `raw` was created with.
  static Shared Adopt(T* raw) {
    Shared s;
    s.p_ = raw;
    return s;
  }
  // Adds a reference of its own.
  static Shared From(T* raw) {
    if (raw != nullptr) raw->AddRef();
    return Adopt(raw);
  }
  Shared(const Shared& other) : p_(other.p_) {
    if (p_ != nullptr) p_->AddRef();
  }
  Shared& operator=(const Shared& other) {
    Shared copy(other);
    std::swap(p_, copy.p_);
    return *this;
  }
  Shared(Shared&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Shared& operator=(Shared&& other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~Shared() { Reset(); }
  void Reset() {
    if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, typename... Args>
Shared<T> MakeShared(Args&&... args) {
  return Shared<T>::Adopt(new T(std::forward<Args>(args)...));
}

// The object of the double behind `object`, if it is one and of class T (nullptr otherwise). The
// pointer borrows the caller's reference.
DispatchObject* DoubleObjectOf(IUnknown* object);
template <class T>
T* DoubleOf(IUnknown* object) {
  return dynamic_cast<T*>(DoubleObjectOf(object));
}

}  // namespace tdl::office
