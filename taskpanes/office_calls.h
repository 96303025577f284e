// Late-bound calls into the Office object model for the task pane classes: values to pass, members
// read as objects, numbers and Booleans, and command bars by name. Failures throw (ComFailure) for
// the caller's boundary or its own catch.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <initializer_list>
#include <string_view>

#include "frame/com_handles.h"

namespace tdl {

VARIANT LongVariant(LONG value);
VARIANT BoolVariant(bool value);
// A Variant that borrows `text` (it is not freed with the Variant).
VARIANT BorrowedText(const Bstr& text);
// The object an argument holds (directly or by reference), or null.
IDispatch* ObjectIn(const VARIANT& value);

// `object.member(arguments)`, owned by the caller.
VARIANT ReadMember(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments = {});
// The same as an object; throws when it is none.
ComPtr<IDispatch> ReadObject(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments = {});
LONG ReadLong(IDispatch* object, const char16_t* member);
bool ReadBool(IDispatch* object, const char16_t* member);
// `object.collection.Item(name)`.
ComPtr<IDispatch> NamedItem(IDispatch* object, const char16_t* collection, std::u16string_view name);
// `application.CommandBars.Item(name)`.
ComPtr<IDispatch> CommandBarNamed(IDispatch* application, std::u16string_view name);

}  // namespace tdl
