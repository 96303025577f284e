// The automation object that a Variant argument holds.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "frame/com_handles.h"

namespace tdl {

// The object that `value` holds (an object reference, directly or by reference); throws when it
// holds none. The result has a reference of its own.
ComPtr<IDispatch> DispatchOf(const VARIANT& value);

}  // namespace tdl
