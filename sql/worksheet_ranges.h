// Excel ranges and workbook names reached through the by-name calls (frame/late_bound_call.h),
// for the worksheet operations. Each call that Excel refuses is reported in its error box and the
// operation goes on with what it has.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "frame/com_handles.h"

namespace tdl {

// The range's address with its workbook and sheet, in R1C1 ("[Book1]Sheet1!R1C1:R10C3") or A1;
// the empty text when Excel does not give it.
std::u16string RangeAddress(const VARIANT& range, bool r1c1);

// `range` becomes its Offset by `rows` and `columns` (Empty when Excel refuses); nothing is done
// when `rows` is 0, and a zero column offset is not passed.
void OffsetRange(ScopedVariant& range, long rows, long columns);

// `range` becomes its Resize to `rows` (1 when not positive) and `columns` (not passed when not
// positive); Empty when Excel refuses. Nothing is done when `rows` is 0.
void ResizeRange(ScopedVariant& range, long rows, long columns);

// Adds `name` to a Names collection with the formula `refers_to` in R1C1, "=" put in front unless
// it begins with one. An empty name adds nothing.
void AddName(const VARIANT& names, std::u16string_view name, std::u16string_view refers_to);

// DeleleName: Obj's Names.Item(Index:=name).Delete, silently (a missing name is passed over; only a
// missing Names shows Excel's error box).
void DeleteWorkbookName(const VARIANT& obj, const VARIANT& name);

// CreateName: Obj's Names.Add(Name:=name, RefersToR1C1:="=" + refers_to), the "=" always put in
// front; Excel's refusal shows its error box.
void CreateWorkbookName(const VARIANT& obj, std::u16string_view name, std::u16string_view refers_to);

// A Variant that holds `object` without a reference of its own, for the by-name calls.
VARIANT BorrowedObject(IDispatch* object);

}  // namespace tdl
