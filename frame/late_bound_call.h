// Late-bound calls by member name on automation objects (Excel's Range, Names, ...), with the
// arguments of the pending list (frame/pending_args.h). The member and the named arguments are
// looked up with one GetIDsOfNames, then Invoke is called; both use the null interface identifier
// and the system default locale. A failure is reported in a message box unless the mode asks for
// silence, and every operation reports success or failure as its result.
//
//   ClearArgs();
//   AddArgShort(u"ReferenceStyle", kArgOwned, -4150);
//   AddArgBool(u"External", kArgOwned, true);
//   ScopedVariant address;
//   if (GetProp(range, address.Get(), u"Address", imReport)) ...
//
// Code that runs inside an Invoke (workbook code that Office runs during the call) may use the list
// again: the running call has taken its arguments out of it (CallArguments, frame/pending_args.h)
// and puts them back when it returns.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "frame/pending_args.h"

namespace tdl {

enum InvokeMode : WORD {
  imReport = 0,  // use the pending arguments; on failure show a message box
  imNoArgs = 1,  // clear the pending list first (a call without arguments); on failure show a box
  imSilent = 2,  // use the pending arguments; fail without a message box
};

// The object is the reference that a Variant of type code 9 holds; for any other Variant, and for
// a null reference, the operations return false and do nothing else. A result Variant is set to
// Empty before the call (its previous content is not released: pass one that holds nothing).

// Property get: the value in `result`.
bool GetProp(IDispatch* object, VARIANT* result, const char16_t* name, InvokeMode mode);
bool GetProp(const VARIANT& object, VARIANT* result, const char16_t* name, InvokeMode mode);
// Property put: the new value is the one pending argument.
bool PutProp(IDispatch* object, const char16_t* name, InvokeMode mode);
bool PutProp(const VARIANT& object, const char16_t* name, InvokeMode mode);
// Clears the list, appends its own copy of `value` and puts it, reporting failures.
bool PutPropValue(IDispatch* object, const char16_t* name, const VARIANT& value);
bool PutPropValue(const VARIANT& object, const char16_t* name, const VARIANT& value);
// Method call: the return value in `result`.
bool CallMethod(IDispatch* object, VARIANT* result, const char16_t* name, InvokeMode mode);
bool CallMethod(const VARIANT& object, VARIANT* result, const char16_t* name, InvokeMode mode);
// Method call without a return value.
bool CallProc(IDispatch* object, const char16_t* name, InvokeMode mode);
bool CallProc(const VARIANT& object, const char16_t* name, InvokeMode mode);

// The call that the five share. `kind` is the Invoke flag: DISPATCH_METHOD, DISPATCH_PROPERTYGET,
// DISPATCH_PROPERTYPUT or DISPATCH_PROPERTYPUTREF. A property put makes the pending value its one
// named argument (DISPID_PROPERTYPUT); the named count stays 1 until the list is next cleared.
// A fault or exception raised inside shows "Loi ham Invoke" whatever the mode.
bool InvokeByName(IDispatch* object, const char16_t* member, VARIANT* result, InvokeMode mode, WORD kind);

// Releases a Variant's content (texts, object references, arrays with their elements) and leaves
// it Empty.
void ReleaseValue(VARIANT& value);

// The object's IDispatch interface in `out` (type code 9, with a reference of its own).
void ObjectToVariant(IUnknown* object, VARIANT& out);

// The message box of a failed call: the failure's sentence with the member name, the exception's
// source and description, captioned "Error number " and the exception's error code. A wrong
// number of arguments shows nothing.
void ShowDispatchError(const char16_t* member, HRESULT code, const EXCEPINFO* exception, UINT argument_index);

}  // namespace tdl
