/*
 * Wraps the Excel range and workbook-name operations in by-name calls. The argument list is shared
 * among these calls, so every call starts with ClearArgs and then adds its named arguments. Range
 * results are swapped into the caller's ScopedVariant, which releases the old range.
 */
#include "sql/worksheet_ranges.h"

#include "frame/late_bound_call.h"
#include "frame/text.h"

namespace tdl {
namespace {

constexpr SHORT kXlA1 = 1;
constexpr SHORT kXlR1C1 = -4150;

// Row and column numbers go to Excel as 16-bit integers; a row count beyond that range (a sheet
// has a million rows from Office 2007 on) goes as a 32-bit integer rather than wrapping round.
void AddArgCount(const char16_t* name, long value) {
  // For example, 100 goes as a 16-bit integer, while 40000 is out of that range and goes as a
  // 32-bit Variant.
  if (value >= -32768 && value <= 32767) {
    AddArgShort(name, kArgOwned, static_cast<SHORT>(value));
    return;
  }
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  AddArgVariant(name, kArgOwned, v);
}

// The old range is released first; `range` then takes over ownership of `by`'s contents, leaving
// `by` empty.
void Replace(ScopedVariant& range, ScopedVariant& by) {
  VariantClear(range.Get());
  *range.Get() = by.Release();
}

}  // namespace

// No AddRef is taken, so the Variant must not be cleared and must not outlive `object`.
VARIANT BorrowedObject(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = object;
  return v;
}

// External adds the workbook and sheet to the address; RelativeTo is passed as true alongside it.
std::u16string RangeAddress(const VARIANT& range, bool r1c1) {
  ClearArgs();
  AddArgShort(u"ReferenceStyle", kArgOwned, r1c1 ? kXlR1C1 : kXlA1);
  AddArgBool(u"External", kArgOwned, true);
  AddArgBool(u"RelativeTo", kArgOwned, true);
  ScopedVariant address;
  if (!GetProp(range, address.Get(), u"Address", imReport) || address.Type() != VT_BSTR) return {};
  return std::u16string(BstrView(V_BSTR(address.Get())));
}

void OffsetRange(ScopedVariant& range, long rows, long columns) {
  if (rows == 0) return;
  ClearArgs();
  AddArgCount(u"RowOffset", rows);
  if (columns != 0) AddArgCount(u"ColumnOffset", columns);
  ScopedVariant shifted;
  GetProp(*range, shifted.Get(), u"Offset", imReport);
  Replace(range, shifted);
}

void ResizeRange(ScopedVariant& range, long rows, long columns) {
  if (rows == 0) return;
  ClearArgs();
  // A negative row count is sent as 1, so Resize never receives a negative size.
  AddArgCount(u"RowSize", rows > 0 ? rows : 1);
  if (columns > 0) AddArgCount(u"ColumnSize", columns);
  ScopedVariant resized;
  GetProp(*range, resized.Get(), u"Resize", imReport);
  Replace(range, resized);
}

void AddName(const VARIANT& names, std::u16string_view name, std::u16string_view refers_to) {
  if (name.empty()) return;
  std::u16string formula;
  // "R1C1" becomes "=R1C1", while "=R1C1" is kept as it is.
  if (refers_to.empty() || refers_to.front() != u'=') formula = u"=";
  formula += refers_to;
  const std::u16string name_text(name);
  ClearArgs();
  AddArgText(u"Name", kArgOwned, name_text.c_str());
  AddArgText(u"RefersToR1C1", kArgOwned, formula.c_str());
  CallProc(names, u"Add", imReport);
}

void DeleteWorkbookName(const VARIANT& obj, const VARIANT& name) {
  ScopedVariant names;
  ClearArgs();
  GetProp(obj, names.Get(), u"Names", imReport);
  ClearArgs();
  AddArgVariant(u"Index", kArgBorrowed, name);
  ScopedVariant item;
  // Item and Delete run silently, so a missing name shows no error box.
  CallMethod(*names, item.Get(), u"Item", imSilent);
  ClearArgs();
  CallProc(*item, u"Delete", imSilent);
}

void CreateWorkbookName(const VARIANT& obj, std::u16string_view name, std::u16string_view refers_to) {
  const std::u16string name_text(name);
  // The "=" is added without a check, unlike AddName.
  const std::u16string formula = u"=" + std::u16string(refers_to);
  ScopedVariant names;
  ClearArgs();
  GetProp(obj, names.Get(), u"Names", imReport);
  ClearArgs();
  AddArgText(u"Name", kArgOwned, name_text.c_str());
  AddArgText(u"RefersToR1C1", kArgOwned, formula.c_str());
  CallProc(*names, u"Add", imReport);
}

}  // namespace tdl
