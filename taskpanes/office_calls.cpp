/*
 * Helpers for late-bound reads of Office object members. They build argument Variants, read a
 * member through DispatchRead and narrow the result to an object, a LONG or a bool, throwing on
 * failure. ReadMember hands the read value to the caller, and ReadObject, ReadLong and ReadBool
 * wrap it in a ScopedVariant so it is cleared on every path. NamedItem and CommandBarNamed chain
 * two object reads: the collection, then Item(name).
 */
#include "taskpanes/office_calls.h"

#include "frame/dispatch_read.h"
#include "frame/variant_args.h"

namespace tdl {

VARIANT LongVariant(LONG value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

VARIANT BoolVariant(bool value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT BorrowedText(const Bstr& text) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = text.Get();
  return v;
}

IDispatch* ObjectIn(const VARIANT& value) {
  if (V_VT(&value) == VT_DISPATCH) return V_DISPATCH(&value);
  if (V_VT(&value) == (VT_DISPATCH | VT_BYREF) && V_DISPATCHREF(&value) != nullptr) return *V_DISPATCHREF(&value);
  return nullptr;
}

VARIANT ReadMember(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments) {
  ScopedVariant value;
  DispatchRead(object, member, arguments, value.Get());
  return value.Release();
}

ComPtr<IDispatch> ReadObject(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments) {
  ScopedVariant value(ReadMember(object, member, arguments));
  IDispatch* found = ObjectIn(*value);
  if (found == nullptr) throw ComFailure{DISP_E_TYPEMISMATCH};
  return ComPtr<IDispatch>(found);
}

LONG ReadLong(IDispatch* object, const char16_t* member) {
  ScopedVariant value(ReadMember(object, member));
  ScopedVariant converted;
  // LOCALE_INVARIANT makes a text value such as "12" convert the same way under every user locale.
  ThrowIfFailed(ChangeVariantType(*converted, *value, LOCALE_INVARIANT, 0, VT_I4));
  return V_I4(converted.Get());
}

bool ReadBool(IDispatch* object, const char16_t* member) {
  ScopedVariant value(ReadMember(object, member));
  ScopedVariant converted;
  ThrowIfFailed(ChangeVariantType(*converted, *value, LOCALE_INVARIANT, 0, VT_BOOL));
  return V_BOOL(converted.Get()) != VARIANT_FALSE;
}

ComPtr<IDispatch> NamedItem(IDispatch* object, const char16_t* collection, std::u16string_view name) {
  const ComPtr<IDispatch> items = ReadObject(object, collection);
  // text must stay alive until the Item call returns, because the Variant from BorrowedText only
  // points at its string.
  Bstr text(name);
  return ReadObject(items.Get(), u"Item", {BorrowedText(text)});
}

ComPtr<IDispatch> CommandBarNamed(IDispatch* application, std::u16string_view name) {
  return NamedItem(application, u"CommandBars", name);
}

}  // namespace tdl
