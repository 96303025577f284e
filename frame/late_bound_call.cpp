/*
 * Carries out late-bound calls through IDispatch. InvokeByName takes the pending arguments into a
 * CallArguments, then inside RunContained resolves the member and the named arguments with one
 * GetIDsOfNames and calls Invoke. The public getters, putters and callers only choose the Invoke
 * flag and pass through. Their Variant overloads turn a non-dispatch Variant into a null object,
 * which InvokeByName refuses. Exception texts that Invoke filled are freed after the contained
 * run, whether or not it returned, and failures go to ShowDispatchError or, for a fault, to
 * ShowInvokeFault.
 */
#include "frame/late_bound_call.h"
#include "frame/plain_message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/boundary.h"
#include "frame/core/dispatch_error_text.h"
#include "frame/text.h"
#include "frame/variant_args.h"

namespace tdl {
namespace {

// Passed as the locale of both GetIDsOfNames and Invoke; as its name says, the value is the
// Windows system default locale identifier.
constexpr LCID kSystemDefaultLocale = 2048;

IDispatch* ReferenceOf(const VARIANT& object) {
  return V_VT(&object) == VT_DISPATCH ? V_DISPATCH(&object) : nullptr;
}

// Gives an empty view for a null pointer, so message texts can be built from a member name that
// may be null.
std::u16string_view Text(const char16_t* text) {
  return text == nullptr ? std::u16string_view{} : std::u16string_view(text);
}

// SysFreeString does nothing with a null string, so fields that Invoke never filled cost nothing.
// They are nulled afterwards, so a second call frees nothing twice.
void FreeExceptionTexts(EXCEPINFO& exception) {
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  exception.bstrSource = exception.bstrDescription = exception.bstrHelpFile = nullptr;
}

// Reached only when the contained call did not return normally, so it is shown whatever the
// InvokeMode.
void ShowInvokeFault(const char16_t* member) {
  const std::u16string text = u"Loi ham Invoke, szMember: \"" + std::u16string(Text(member)) + u"\"";
  ShowPlainMessageBox(GetActiveWindow(), text, u"Error", MB_OK | MB_ICONERROR);
}

// Steps of InvokeByName that talk to the object. `ids` has room for the member, every named
// argument and the property-put identifier.
bool LookUpAndInvoke(IDispatch* object, const char16_t* member, VARIANT* result, InvokeMode mode, WORD kind,
                     CallArguments& args, std::vector<DISPID>& ids, EXCEPINFO& exception) {
  // names[0] is reserved for the member and the named-argument names sit at 1..NamedCount(). The
  // lookup therefore passes NamedCount()+1 names and gets the member's DISPID in ids[0], with each
  // name's DISPID after it.
  LPOLESTR* names = args.Names();
  names[0] = const_cast<LPOLESTR>(AsWide(member));
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, args.NamedCount() + 1, kSystemDefaultLocale, ids.data());
  if (FAILED(hr)) {
    if (mode != imSilent) ShowDispatchError(member, hr, nullptr, 0);
    return false;
  }
  // Only a caller that wants a value gets its Variant reset; its previous content is not released.
  if (result != nullptr) VariantInit(result);
  // A put passes its value as the one named argument DISPID_PROPERTYPUT, kept in ids[1], which the
  // caller sized to at least two entries. A put returns nothing, so result is dropped.
  if (kind == DISPATCH_PROPERTYPUT || kind == DISPATCH_PROPERTYPUTREF) {
    args.SetNamedCount(1);
    ids[1] = DISPID_PROPERTYPUT;
    result = nullptr;
  }
  DISPPARAMS params;
  params.rgvarg = args.Slots();
  // The named DISPIDs start after the member's own DISPID at ids[0].
  params.rgdispidNamedArgs = ids.data() + 1;
  params.cArgs = args.Count();
  params.cNamedArgs = args.NamedCount();
  UINT argument_error = 0;
  // argument_error receives the index of a rejected argument, which is passed on to the error box.
  hr = object->Invoke(ids[0], IID_NULL, kSystemDefaultLocale, kind, &params, result, &exception, &argument_error);
  if (FAILED(hr)) {
    if (mode != imSilent) ShowDispatchError(member, hr, &exception, argument_error);
    return false;
  }
  return true;
}

}  // namespace

bool InvokeByName(IDispatch* object, const char16_t* member, VARIANT* result, InvokeMode mode, WORD kind) {
  if (object == nullptr) return false;
  // imNoArgs empties the pending list before CallArguments takes it over, so the call goes out
  // with no arguments.
  if (mode == imNoArgs) ClearArgs();
  // Allocated before the object is called: a fault inside skips the destructors up to the guard.
  std::vector<DISPID> ids(std::max<size_t>(PendingNamedArgCount() + 1, 2), 0);
  // The call owns its arguments until it returns, whatever runs inside the Invoke.
  CallArguments args;
  EXCEPINFO exception{};
  bool succeeded = false;
  // completed is false when the lambda did not return normally; succeeded then stays false.
  const bool completed =
      RunContained([&] { succeeded = LookUpAndInvoke(object, member, result, mode, kind, args, ids, exception); });
  // Freed before either return, so texts from a failed Invoke are released too. The EXCEPINFO
  // starts zeroed, so an untouched one frees nothing.
  FreeExceptionTexts(exception);
  if (!completed) {
    ShowInvokeFault(member);
    return false;
  }
  return succeeded;
}

bool GetProp(IDispatch* object, VARIANT* result, const char16_t* name, InvokeMode mode) {
  return InvokeByName(object, name, result, mode, DISPATCH_PROPERTYGET);
}
bool GetProp(const VARIANT& object, VARIANT* result, const char16_t* name, InvokeMode mode) {
  return GetProp(ReferenceOf(object), result, name, mode);
}

bool PutProp(IDispatch* object, const char16_t* name, InvokeMode mode) {
  return InvokeByName(object, name, nullptr, mode, DISPATCH_PROPERTYPUT);
}
bool PutProp(const VARIANT& object, const char16_t* name, InvokeMode mode) {
  return PutProp(ReferenceOf(object), name, mode);
}

bool PutPropValue(IDispatch* object, const char16_t* name, const VARIANT& value) {
  if (object == nullptr) return false;
  VARIANT copy;
  VariantInit(&copy);
  // The deep copy gives the list its own content rather than the caller's. A failed copy throws
  // instead of returning false.
  ThrowIfFailed(VariantCopy(&copy, const_cast<VARIANT*>(&value)));
  ClearArgs();
  // With kArgOwned the list releases a non-text copy's content when it is cleared, so that content
  // is left in place here.
  const bool stored = AddArgVariant(nullptr, kArgOwned, copy);
  // The list keeps a copy of its own of a text, and nothing of a value it could not store.
  if (!stored || V_VT(&copy) == VT_BSTR) VariantClear(&copy);
  if (!stored) return false;
  return PutProp(object, name, imReport);
}
bool PutPropValue(const VARIANT& object, const char16_t* name, const VARIANT& value) {
  return PutPropValue(ReferenceOf(object), name, value);
}

bool CallMethod(IDispatch* object, VARIANT* result, const char16_t* name, InvokeMode mode) {
  return InvokeByName(object, name, result, mode, DISPATCH_METHOD);
}
bool CallMethod(const VARIANT& object, VARIANT* result, const char16_t* name, InvokeMode mode) {
  return CallMethod(ReferenceOf(object), result, name, mode);
}

bool CallProc(IDispatch* object, const char16_t* name, InvokeMode mode) {
  return InvokeByName(object, name, nullptr, mode, DISPATCH_METHOD);
}
bool CallProc(const VARIANT& object, const char16_t* name, InvokeMode mode) {
  return CallProc(ReferenceOf(object), name, mode);
}

void ReleaseValue(VARIANT& value) {
  VariantClear(&value);
  VariantInit(&value);
}

void ObjectToVariant(IUnknown* object, VARIANT& out) {
  IDispatch* dispatch = nullptr;
  // The reference that QueryInterface adds becomes the Variant's own, and it is released when the
  // Variant is cleared.
  if (object == nullptr) throw ComFailure{E_POINTER};
  ThrowIfFailed(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
  VariantInit(&out);
  V_VT(&out) = VT_DISPATCH;
  V_DISPATCH(&out) = dispatch;
}

void ShowDispatchError(const char16_t* member, HRESULT code, const EXCEPINFO* exception, UINT argument_index) {
  // DispatchErrorShowsBox decides from the code alone, before any text is built.
  if (!DispatchErrorShowsBox(static_cast<uint32_t>(code))) return;
  DispatchFailure failure;
  failure.member = Text(member);
  failure.code = static_cast<uint32_t>(code);
  failure.argument_index = argument_index;
  // Without an EXCEPINFO, as after a failed name lookup, the box has only the member, the code and
  // the argument index.
  if (exception != nullptr) {
    failure.error_code = exception->wCode;
    failure.source = BstrView(exception->bstrSource);
    failure.description = BstrView(exception->bstrDescription);
  }
  const std::u16string text = DispatchErrorText(failure);
  const std::u16string caption = DispatchErrorCaption(failure.error_code);
  ShowPlainMessageBox(GetActiveWindow(), text, caption, MB_OK | MB_ICONERROR);
}

}  // namespace tdl
