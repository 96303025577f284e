// Property reads on an automation object, late bound through its IDispatch.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "frame/com_handles.h"

namespace tdl {

// The object that `value` holds (an object reference, directly or by reference); throws when it
// holds none. The result has a reference of its own.
ComRef<IDispatch> DispatchOf(const VARIANT& value);

// Reads the property `name` of `object` into `out` (cleared first), with the system default
// locale. Throws ComFailure when the object does not know the name or the read fails.
void ReadProperty(IDispatch* object, const wchar_t* name, ScopedVariant& out);

}  // namespace tdl
