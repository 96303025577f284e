// Late-bound reads and writes that raise: a property of an object read through its IDispatch by name, the
// way the platform's own Variant dispatch reads `object.Member(args)`. Unlike the by-name calls
// of frame/late_bound_call.h nothing is shown; a failure throws ComFailure for the caller's
// boundary to contain.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <initializer_list>

namespace tdl {

// Reads `member` of `object` with positional `arguments` (in their natural order) into `result`,
// which must hold nothing. A null object throws as well.
void DispatchRead(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments,
                  VARIANT* result);

// Writes `value` (not taken over) into property `member` of `object`, as `object.Member = value`.
void DispatchWrite(IDispatch* object, const char16_t* member, const VARIANT& value);

}  // namespace tdl
