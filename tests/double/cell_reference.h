// Cell references as Excel writes and reads them: A1 and R1C1 addresses of rectangular areas,
// whole rows and columns, relative parts, sheet and workbook qualifiers with Excel's quoting, and
// the rule of which texts can be defined names. Sizes of the sheet follow the Office version.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tdl::office {

struct SheetSize {
  long rows;
  long columns;
};
// 65536 rows by 256 columns up to Office 11, 1048576 by 16384 from Office 12 on.
SheetSize SheetSizeFor(int version);

struct CellArea {
  long top = 1;
  long left = 1;
  long rows = 1;
  long columns = 1;
  long Bottom() const { return top + rows - 1; }
  long Right() const { return left + columns - 1; }
  bool Contains(long row, long column) const {
    return row >= top && row <= Bottom() && column >= left && column <= Right();
  }
  bool operator==(const CellArea&) const = default;
};

// Excel's XlReferenceStyle values.
constexpr long kXlA1 = 1;
constexpr long kXlR1C1 = -4150;
enum class ReferenceStyle { A1, R1C1 };

// How an address is written or read: the style, which parts are absolute, and the cell that
// relative R1C1 parts count from.
struct AddressForm {
  ReferenceStyle style = ReferenceStyle::A1;
  bool row_absolute = true;
  bool column_absolute = true;
  long base_row = 1;
  long base_column = 1;
};

// A number in decimal digits ("-12").
std::u16string Decimal(long value);

// "A", "Z", "AA", ... "XFD".
std::u16string ColumnLetters(long column);

// The address of an area without a qualifier: "$A$1", "$A$1:$C$10", "$A:$B", "$3:$5" in A1;
// "R1C1", "R1C1:R10C3", "R[1]C[-1]", "RC", "C1:C2", "R3" in R1C1.
std::u16string FormatArea(const CellArea& area, const AddressForm& form, SheetSize size);

// What stands in front of an address to name its sheet, and its workbook when `workbook` is not
// empty: "Sheet1!", "'My Sheet'!", "[Book1]Sheet1!", "'[My Book.xlsx]Sheet 1'!".
std::u16string SheetPrefix(std::u16string_view workbook, std::u16string_view sheet);

struct ParsedReference {
  bool qualified = false;  // a sheet was named
  std::u16string workbook;  // empty when none was named
  std::u16string sheet;
  CellArea area;
};

// Reads a reference in the form's style, with an optional qualifier; relative R1C1 parts count
// from the form's base cell. Letter case does not count. Nothing when the text is not one
// rectangular reference inside a sheet of `size`.
std::optional<ParsedReference> ParseReference(std::u16string_view text, const AddressForm& form, SheetSize size);

// Whether Excel accepts `name` as a defined name: a letter, "_" or "\" first, then letters,
// digits, "_", "." and "\"; at most 255 characters; and not a cell reference in either style
// ("A1", "R1C1", "R", "C", ...; which texts are cells depends on the sheet size).
bool IsValidDefinedName(std::u16string_view name, SheetSize size);

}  // namespace tdl::office
