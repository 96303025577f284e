// Late-bound calls that raise: a member of an object called through its IDispatch by name, the
// way the platform's own Variant dispatch calls `object.Member(args)`. Unlike the by-name calls
// of frame/late_bound_call.h nothing is shown; a failure throws AutomationError (a ComFailure with
// the exception's description) for the caller to report or its boundary to contain.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <initializer_list>
#include <string>

#include "frame/variant_args.h"

namespace tdl {

// A failed late-bound call: the error code and the description the object gave (empty when it
// gave none).
struct AutomationError : ComFailure {
  std::u16string message;
};

// Calls `member` of `object` as `kind` (DISPATCH_METHOD, DISPATCH_PROPERTYGET or both,
// DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF) with positional `arguments` in their natural
// order; for a put, the last argument is the new value. The value goes to `result` (which must
// hold nothing) unless it is null. A null object throws as well.
void DispatchInvoke(IDispatch* object, const char16_t* member, WORD kind, std::initializer_list<VARIANT> arguments,
                    VARIANT* result);

// Reads `member` of `object` (a property get or a method call) into `result`.
void DispatchRead(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments,
                  VARIANT* result);

// Writes `value` (not taken over) into property `member` of `object`, as `object.Member = value`.
void DispatchWrite(IDispatch* object, const char16_t* member, const VARIANT& value);

}  // namespace tdl
