/*
 * Implements the IDispatch side that every object of the double shares. It resolves names and
 * DISPIDs through the subclass's member table, checks the access kind and the arguments, and runs
 * the handler, turning C++ exceptions into HRESULTs and exception information. Process-wide
 * counters of live objects and references, together with an optional call log, let tests check how
 * the code under test used the objects. Per-object injected failures override a member before any
 * access or argument check.
 */
#include "tests/double/dispatch_object.h"

#include <algorithm>
#include <new>

#include "tests/double/owned_variant.h"

namespace tdl::office {
namespace {

// These counters are shared by every object. g_live_references sums the references held on all
// live objects.
long g_live_objects = 0;
long g_live_references = 0;
std::vector<InvokeRecord> g_log;
bool g_recording = true;

// Answered by every object of the double with itself, so the double recognises its own objects.
constexpr IID kDoubleObjectIid = {0x6f1d2c51, 0x8a43, 0x4c0e, {0x9b, 0x2e, 0x51, 0x3a, 0x77, 0x0c, 0x1d, 0x42}};

// The upper-cased name is the key of failures_, so FailMember and Invoke match names in any letter
// case.
std::u16string Upper(std::u16string_view text) {
  std::u16string upper(text);
  if (!upper.empty()) CharUpperBuffW(reinterpret_cast<LPWSTR>(upper.data()), static_cast<DWORD>(upper.size()));
  return upper;
}

std::u16string_view NameView(LPOLESTR name) {
  return name == nullptr ? std::u16string_view() : std::u16string_view(reinterpret_cast<const char16_t*>(name));
}

// A put flag takes precedence over the other flags. For a request with both GET and METHOD set,
// the getter is chosen if the member has one, otherwise the method; with neither, the result is 0
// and the member is treated as not found.
WORD AccessFor(WORD flags, const MemberShape& shape) {
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) return shape.put ? DISPATCH_PROPERTYPUT : 0;
  if ((flags & DISPATCH_PROPERTYGET) != 0 && shape.get) return DISPATCH_PROPERTYGET;
  if ((flags & DISPATCH_METHOD) != 0 && shape.call) return DISPATCH_METHOD;
  return 0;
}

void Record(const DispatchObject& object, const MemberShape& shape, WORD flags, LCID locale, const DISPPARAMS* params) {
  InvokeRecord r;
  r.object = std::u16string(object.TypeName());
  r.member = shape.name;
  r.flags = flags;
  r.locale = locale;
  if (params != nullptr) {
    r.arguments = params->cArgs;
    // DISPID_PROPERTYPUT is skipped so that the put value is not listed, and a DISPID that is not
    // a parameter is logged as "?".
    for (UINT j = 0; j < params->cNamedArgs && params->rgdispidNamedArgs != nullptr; ++j) {
      const DISPID id = params->rgdispidNamedArgs[j];
      if (id == DISPID_PROPERTYPUT) continue;
      const bool known = id >= 0 && static_cast<size_t>(id) < shape.parameter_count;
      r.named.emplace_back(known ? (*shape.parameters)[static_cast<size_t>(id)] : u"?");
    }
  }
  g_log.push_back(std::move(r));
}

}  // namespace

long LiveObjects() { return g_live_objects; }
long LiveReferences() { return g_live_references; }
const std::vector<InvokeRecord>& InvokeLog() { return g_log; }
void ClearInvokeLog() { g_log.clear(); }
void RecordInvokes(bool on) { g_recording = on; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  // The size check comes first, and CompareStringOrdinal with TRUE then compares ordinally,
  // ignoring case.
  return a.size() == b.size() &&
         CompareStringOrdinal(reinterpret_cast<LPCWCH>(a.data()), static_cast<int>(a.size()),
                              reinterpret_cast<LPCWCH>(b.data()), static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

DispatchObject::DispatchObject() {
  ++g_live_objects;
  // The initial reference, since references_ starts at 1, is counted here rather than in AddRef.
  ++g_live_references;
}

// Only the object count drops here, because Release has already taken the references off.
DispatchObject::~DispatchObject() { --g_live_objects; }

HRESULT DispatchObject::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  // Answering kDoubleObjectIid is what lets DoubleObjectOf recognise objects of the double.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kDoubleObjectIid) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG DispatchObject::AddRef() {
  ++g_live_references;
  peak_references_ = std::max(peak_references_, ++references_);
  return references_;
}

ULONG DispatchObject::Release() {
  --g_live_references;
  const ULONG left = --references_;
  // The destructor is virtual, so deleting through the base runs the subclass's destructor.
  if (left == 0) delete this;
  return left;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
  // Pre-filling the output means that names which do not resolve are reported as DISPID_UNKNOWN.
  std::fill(ids, ids + count, DISPID_UNKNOWN);
  const int index = names[0] == nullptr ? -1 : FindMember(NameView(names[0]));
  if (index < 0) return DISP_E_UNKNOWNNAME;
  const MemberShape shape = Shape(index);
  ids[0] = shape.id;
  HRESULT hr = S_OK;
  // A named argument's DISPID is its parameter index. Example: with parameters {"Row", "Col"} and
  // names {member, "col", "x"}, ids become {id, 1, DISPID_UNKNOWN} and the result is
  // DISP_E_UNKNOWNNAME, since the loop keeps resolving after a miss.
  for (UINT k = 1; k < count; ++k) {
    const auto begin = shape.parameters->begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(shape.parameter_count);
    const auto found =
        std::find_if(begin, end, [&](const char16_t* p) { return names[k] != nullptr && SameName(p, NameView(names[k])); });
    if (found == end) {
      hr = DISP_E_UNKNOWNNAME;
    } else {
      ids[k] = static_cast<DISPID>(found - begin);
    }
  }
  return hr;
}

void DispatchObject::FailMember(std::u16string_view member, InjectedFailure failure) {
  // A later call for the same member replaces the earlier failure.
  failures_[Upper(member)] = std::move(failure);
}

HRESULT DispatchObject::ApplyInjected(const InjectedFailure& failure, EXCEPINFO* exception,
                                      UINT* argument_error) const {
  // With `fault` set, a structured access violation is raised and nothing is returned.
  if (failure.fault) RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
  if (argument_error != nullptr) *argument_error = failure.argument_error;
  // Exception information is filled only for DISP_E_EXCEPTION, and empty strings leave their BSTRs
  // null.
  if (failure.code == DISP_E_EXCEPTION && exception != nullptr) {
    *exception = EXCEPINFO{};
    exception->wCode = failure.error_code;
    exception->scode = failure.scode;
    if (!failure.source.empty()) exception->bstrSource = NewText(failure.source);
    if (!failure.description.empty()) exception->bstrDescription = NewText(failure.description);
  }
  return failure.code;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT* argument_error) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  const int index = FindMember(id);
  if (index < 0) return DISP_E_MEMBERNOTFOUND;
  const MemberShape shape = Shape(index);
  // Logging happens before the injected-failure and access checks, so failing calls are recorded
  // as well.
  if (g_recording) Record(*this, shape, flags, locale, params);
  if (const auto failure = failures_.find(Upper(shape.name)); failure != failures_.end()) {
    return ApplyInjected(failure->second, exception, argument_error);
  }
  const WORD access = AccessFor(flags, shape);
  if (access == 0) return DISP_E_MEMBERNOTFOUND;
  // A null params is reported only once the member and access kind have been accepted.
  if (params == nullptr) return E_INVALIDARG;
  try {
    const Arguments args(*params, shape.parameter_count, access == DISPATCH_PROPERTYPUT, locale);
    // The required parameters are always the first `required` positions.
    for (size_t i = 0; i < shape.required; ++i) {
      if (!args.Has(i)) throw DispatchFault{DISP_E_PARAMNOTOPTIONAL};
    }
    VARIANT value = RunMember(index, access, args);
    // A put's result, or one with no slot to receive it, is cleared so that nothing it owns leaks.
    if (result != nullptr && access != DISPATCH_PROPERTYPUT) {
      *result = value;
    } else {
      VariantClear(&value);
    }
    return S_OK;
  } catch (const DispatchFault& fault) {
    if (argument_error != nullptr) *argument_error = fault.argument_error;
    return fault.code;
  } catch (const AutomationError& error) {
    if (exception != nullptr) {
      *exception = EXCEPINFO{};
      exception->wCode = error.error_code;
      // Only one of wCode and scode is set: scode stays zero when an error code is given.
      exception->scode = error.error_code == 0 ? error.scode : 0;
      exception->bstrSource = NewText(ExceptionSource());
      exception->bstrDescription = NewText(error.description);
    }
    return DISP_E_EXCEPTION;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

DispatchObject* DoubleObjectOf(IUnknown* object) {
  if (object == nullptr) return nullptr;
  void* found = nullptr;
  if (FAILED(object->QueryInterface(kDoubleObjectIid, &found)) || found == nullptr) return nullptr;
  auto* dispatch = static_cast<IDispatch*>(found);
  // Dropping the reference that QueryInterface added leaves the returned pointer borrowing the
  // caller's reference.
  dispatch->Release();  // the caller's reference keeps it alive
  return static_cast<DispatchObject*>(dispatch);
}

}  // namespace tdl::office
