/*
 * Conversions between automation Variants and worksheet cell values. CellValueFrom reduces one
 * incoming value to what a cell may hold: empty, text, Boolean, double, date, currency or error.
 * Objects are unwrapped through their default value. AreaValue reads an area back as a scalar or a
 * one-based two-dimensional array; Value2 turns dates and currency into doubles. AssignAreaValue
 * spreads a scalar or a one- or two-dimensional array over an area. Every unsupported type fails
 * with DISP_E_TYPEMISMATCH.
 */
#include "tests/double/excel_cell_values.h"

#include <vector>

#include "tests/double/excel_worksheet.h"

namespace tdl::office {
namespace {

[[noreturn]] void Mismatch() { throw DispatchFault{DISP_E_TYPEMISMATCH}; }

OwnedVariant DefaultValueOf(IDispatch* object) {
  // A null object, or one whose default property cannot be read, counts as a type mismatch.
  if (object == nullptr) Mismatch();
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  OwnedVariant value;
  if (FAILED(object->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value.Out(),
                            nullptr, nullptr))) {
    Mismatch();
  }
  return value;
}

// Element `indices` of an array, as a Variant.
OwnedVariant ElementOf(SAFEARRAY* array, VARTYPE type, LONG* indices) {
  // Variant arrays copy their element directly. Arrays of the listed scalar types are read into
  // the Variant's union and tagged afterwards; any other element type is a mismatch.
  OwnedVariant element;
  VARIANT* out = element.Out();
  HRESULT hr;
  if (type == VT_VARIANT) {
    hr = SafeArrayGetElement(array, indices, out);
  } else {
    switch (type) {
      case VT_BSTR: case VT_R8: case VT_R4: case VT_I2: case VT_I4: case VT_BOOL: case VT_DATE: case VT_CY:
      case VT_ERROR: case VT_UI1:
        break;
      default: Mismatch();
    }
    // The address of V_UI1 is the start of the Variant's value union, so an element of any listed
    // type lands in its own member. The type tag is set only after a successful read.
    hr = SafeArrayGetElement(array, indices, &V_UI1(out));
    if (SUCCEEDED(hr)) V_VT(out) = type;
  }
  if (FAILED(hr)) Mismatch();
  return element;
}

}  // namespace

OwnedVariant CellValueFrom(const VARIANT& value, const Arguments& args) {
  // Working on a copy leaves the caller's Variant untouched when it is converted or unwrapped.
  OwnedVariant v = OwnedVariant::CopyOf(value);
  switch (v.Type()) {
    case VT_EMPTY: case VT_NULL: return OwnedVariant();
    // An empty string clears the cell, just as Empty and Null do.
    case VT_BSTR: return SysStringLen(V_BSTR(&v.Get())) == 0 ? OwnedVariant() : v;
    case VT_BOOL: case VT_R8: case VT_DATE: case VT_CY: case VT_ERROR: return v;
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_INT: case VT_UINT:
    case VT_I8: case VT_UI8: case VT_R4: case VT_DECIMAL: {
      OwnedVariant number;
      // Every other numeric type is stored as a double; for example, a VT_I4 5 becomes VT_R8 5.0.
      args.Convert(v.Get(), VT_R8, number.Out());
      return number;
    }
    case VT_DISPATCH: {
      const OwnedVariant inner = DefaultValueOf(V_DISPATCH(&v.Get()));
      // Only one level of default value is unwrapped: an object or an array as the default value
      // is a mismatch, and a scalar result goes through the same rules again.
      if (inner.Type() == VT_DISPATCH || (inner.Type() & VT_ARRAY) != 0) Mismatch();
      return CellValueFrom(inner.Get(), args);
    }
    default: Mismatch();
  }
}

VARIANT AreaValue(const Worksheet& sheet, const CellArea& area, bool value2) {
  auto cell = [&](long row, long column) {
    OwnedVariant v = OwnedVariant::CopyOf(sheet.Cell(row, column));
    if (value2 && (v.Type() == VT_DATE || v.Type() == VT_CY)) {
      OwnedVariant number;
      VariantChangeType(number.Out(), const_cast<VARIANT*>(&v.Get()), 0, VT_R8);
      return number;
    }
    return v;
  };
  // A single cell is returned as a plain value, not as a one-element array.
  if (area.rows == 1 && area.columns == 1) return cell(area.top, area.left).Release();
  // The bounds are one-based, rows first; a 2 by 3 area yields array(1 to 2, 1 to 3).
  SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(area.rows), 1}, {static_cast<ULONG>(area.columns), 1}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (array == nullptr) throw std::bad_alloc();
  for (long r = 1; r <= area.rows; ++r) {
    for (long c = 1; c <= area.columns; ++c) {
      OwnedVariant v = cell(area.top + r - 1, area.left + c - 1);
      LONG indices[2] = {r, c};
      SafeArrayPutElement(array, indices, const_cast<VARIANT*>(&v.Get()));
    }
  }
  VARIANT result;
  VariantInit(&result);
  V_VT(&result) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&result) = array;
  return result;
}

void AssignAreaValue(Worksheet& sheet, const CellArea& area, const VARIANT& value, const Arguments& args) {
  const VARIANT* v = &value;
  // A Variant passed by reference is unwrapped one level before its type is examined.
  if (V_VT(v) == (VT_VARIANT | VT_BYREF)) v = V_VARIANTREF(v);
  std::vector<OwnedVariant> cells;
  cells.reserve(static_cast<size_t>(area.rows) * static_cast<size_t>(area.columns));
  if ((V_VT(v) & VT_ARRAY) != 0) {
    SAFEARRAY* array = (V_VT(v) & VT_BYREF) != 0 ? *V_ARRAYREF(v) : V_ARRAY(v);
    VARTYPE type = VT_EMPTY;
    const UINT dims = array == nullptr ? 0 : SafeArrayGetDim(array);
    // Only arrays of one or two dimensions are accepted.
    if (dims < 1 || dims > 2 || FAILED(SafeArrayGetVartype(array, &type))) Mismatch();
    LONG low[2] = {0, 0};
    LONG high[2] = {-1, -1};
    for (UINT d = 0; d < dims; ++d) {
      SafeArrayGetLBound(array, d + 1, &low[d]);
      SafeArrayGetUBound(array, d + 1, &high[d]);
    }
    for (long r = 0; r < area.rows; ++r) {
      for (long c = 0; c < area.columns; ++c) {
        // A two-dimensional array is rows by columns; a one-dimensional one is one row.
        LONG indices[2] = {dims == 2 ? low[0] + r : low[0] + c, low[1] + c};
        // Cells beyond the source array get #N/A; for example, a three-element array written to a
        // 1 by 5 area leaves the last two cells as #N/A. A one-dimensional array is repeated on
        // every row.
        const bool inside = dims == 2 ? indices[0] <= high[0] && indices[1] <= high[1] : indices[0] <= high[0];
        if (!inside) {
          cells.push_back(OwnedVariant::Adopt(ErrorValue(kErrorNA)));
          continue;
        }
        const OwnedVariant element = ElementOf(array, type, indices);
        // An array nested inside an array element is a mismatch.
        if ((element.Type() & VT_ARRAY) != 0) Mismatch();
        cells.push_back(CellValueFrom(element.Get(), args));
      }
    }
  } else {
    // A scalar is converted once and copied into every cell of the area.
    const OwnedVariant one = CellValueFrom(*v, args);
    cells.assign(static_cast<size_t>(area.rows) * static_cast<size_t>(area.columns), one);
  }
  // Every value is converted before the first SetCell, so a type mismatch leaves the sheet
  // unchanged.
  size_t next = 0;
  for (long r = 0; r < area.rows; ++r) {
    for (long c = 0; c < area.columns; ++c) sheet.SetCell(area.top + r, area.left + c, cells[next++].Get());
  }
}

}  // namespace tdl::office
