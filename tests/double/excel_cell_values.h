// How values cross between automation and the cells of the double: what a cell keeps when a
// Value is assigned, and the Value of an area read back.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "tests/double/cell_reference.h"
#include "tests/double/dispatch_arguments.h"
#include "tests/double/owned_variant.h"

namespace tdl::office {

class Worksheet;

// What a cell keeps when automation assigns `value`: numbers become doubles (currency and dates
// stay what they are), the empty text and Null blank the cell, an object gives its default
// value. Anything else fails with DISP_E_TYPEMISMATCH.
OwnedVariant CellValueFrom(const VARIANT& value, const Arguments& args);

// The Value of an area: the cell's own Variant for one cell, else a two-dimensional array of
// Variants (rows, then columns, both from 1). Value2 gives dates and currency as doubles.
VARIANT AreaValue(const Worksheet& sheet, const CellArea& area, bool value2);

// Assigns a Value to an area: a single value fills every cell; a two-dimensional array is laid
// over the area from its first element; a one-dimensional array fills each row. Cells beyond the
// array get #N/A.
void AssignAreaValue(Worksheet& sheet, const CellArea& area, const VARIANT& value, const Arguments& args);

}  // namespace tdl::office
