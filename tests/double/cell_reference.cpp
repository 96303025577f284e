/*
 * Parses and writes Excel cell references with a small cursor over UTF-16 text. ReadArea is the
 * core reader: it reads one or two A1 or R1C1 parts, rejects trailing text and mixed kinds (a cell
 * with a whole row), and turns the parts into a CellArea checked against the sheet size.
 * ParseReference strips an optional quoted or unquoted qualifier before calling it, and
 * LooksLikeCell runs it in both styles to decide quoting in SheetPrefix and the validity of
 * defined names. FormatArea goes the other way and writes whole rows before whole columns.
 */
#include "tests/double/cell_reference.h"

#include <algorithm>

#include "tests/double/joined_text.h"

namespace tdl::office {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }
// Letters beyond ASCII (Vietnamese among them) count as letters in names and sheet names.
bool IsNameLetter(char16_t c) { return IsAsciiLetter(c) || c >= 0x80; }

// One A1 part: "$A", "B" (columns) or "$3", "4" (rows), then the rest.
class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  char16_t Peek() const { return AtEnd() ? u'\0' : text_[pos_]; }
  // Compares after upper-casing ASCII, so callers pass the upper-case letter and "r" matches "R".
  bool Take(char16_t c) {
    if (UpperAscii(Peek()) != c) return false;
    ++pos_;
    return true;
  }
  // Up to `max_digits` decimal digits; nothing when there are none.
  std::optional<long> Number(size_t max_digits = 9) {
    // A digit beyond `max_digits` fails the whole number instead of stopping early, so a 10-digit
    // row such as "1234567890" is rejected rather than read as 123456789.
    const size_t start = pos_;
    long value = 0;
    while (IsDigit(Peek()) && pos_ - start < max_digits) value = value * 10 + (text_[pos_++] - u'0');
    if (pos_ == start || IsDigit(Peek())) return std::nullopt;
    return value;
  }
  // Reads a column in bijective base 26, at most three letters: "XFD" is 24*676 + 6*26 + 4 =
  // 16384. A fourth letter fails the read, so "Sheet1" is never a column.
  std::optional<long> Letters() {
    const size_t start = pos_;
    long value = 0;
    while (IsAsciiLetter(Peek()) && pos_ - start < 3) value = value * 26 + (UpperAscii(text_[pos_++]) - u'A' + 1);
    if (pos_ == start || IsAsciiLetter(Peek())) return std::nullopt;
    return value;
  }
  size_t Position() const { return pos_; }
  void Reset(size_t pos) { pos_ = pos; }

 private:
  std::u16string_view text_;
  size_t pos_ = 0;
};

struct Part {
  std::optional<long> row;
  std::optional<long> column;
};

// A1: "$A$1", "A1", "$A", "3".
std::optional<Part> ReadA1Part(Cursor& c) {
  Part part;
  const size_t start = c.Position();
  c.Take(u'$');
  if (auto column = c.Letters()) {
    part.column = column;
    const size_t after_column = c.Position();
    c.Take(u'$');
    if (auto row = c.Number()) {
      part.row = row;
    } else {
      // A "$" taken before a missing row is given back, so "A$" leaves the "$" unread for the
      // caller's end check to reject, and "A" alone returns a column-only part.
      c.Reset(after_column);
    }
    return part;
  }
  // With no column, start again so the optional "$" can belong to a row-only part such as "$3".
  c.Reset(start);
  c.Take(u'$');
  if (auto row = c.Number()) {
    part.row = row;
    return part;
  }
  return std::nullopt;
}

// R1C1: "R1C1", "R[-1]C", "RC[2]", "R3", "C4", "R", "C". Relative parts count from the base.
std::optional<long> ReadR1C1Index(Cursor& c, long base) {
  if (c.Take(u'[')) {
    const bool negative = c.Take(u'-');
    if (!negative) c.Take(u'+');
    auto offset = c.Number();
    if (!offset || !c.Take(u']')) return std::nullopt;
    // Example: base 5 with "[-2]" gives 3; a bare "R" or "C" with no bracket and no digit means
    // the base itself.
    return base + (negative ? -*offset : *offset);
  }
  if (IsDigit(c.Peek())) return c.Number();
  return base;
}

std::optional<Part> ReadR1C1Part(Cursor& c, const AddressForm& form) {
  Part part;
  if (c.Take(u'R')) {
    part.row = ReadR1C1Index(c, form.base_row);
    if (!part.row) return std::nullopt;
  }
  if (c.Take(u'C')) {
    part.column = ReadR1C1Index(c, form.base_column);
    if (!part.column) return std::nullopt;
  }
  // Neither letter was present, as in "5" or "X"; relative results below 1 are left to ReadArea's
  // bounds check.
  if (!part.row && !part.column) return std::nullopt;
  return part;
}

std::optional<CellArea> ReadArea(std::u16string_view text, const AddressForm& form, SheetSize size) {
  Cursor c(text);
  auto read = [&]() { return form.style == ReferenceStyle::A1 ? ReadA1Part(c) : ReadR1C1Part(c, form); };
  const std::optional<Part> first = read();
  if (!first) return std::nullopt;
  std::optional<Part> second = first;
  const bool ranged = c.Take(u':');
  if (ranged) {
    second = read();
    if (!second) return std::nullopt;
  }
  // The part readers stop at anything they do not know, so trailing text such as "A1B" or "A1 " is
  // rejected here.
  if (!c.AtEnd()) return std::nullopt;
  // Both ends are cells, or both whole rows, or both whole columns. In A1 a whole row or column
  // is always written with both ends ("$A:$A").
  const bool cells = first->row && first->column;
  if (cells != (second->row && second->column)) return std::nullopt;
  if (!cells && first->row.has_value() != second->row.has_value()) return std::nullopt;
  if (!cells && !ranged && form.style == ReferenceStyle::A1) return std::nullopt;
  // Missing rows span the whole height and missing columns the whole width, and ends may come in
  // either order: "$C$10:$A$1" gives top 1, left 1, 10 rows, 3 columns.
  const long top = first->row ? std::min(*first->row, *second->row) : 1;
  const long bottom = first->row ? std::max(*first->row, *second->row) : size.rows;
  const long left = first->column ? std::min(*first->column, *second->column) : 1;
  const long right = first->column ? std::max(*first->column, *second->column) : size.columns;
  // This bound makes "XFD1" a cell on a 16384-column sheet but not on a 256-column one.
  if (top < 1 || left < 1 || bottom > size.rows || right > size.columns) return std::nullopt;
  return CellArea{top, left, bottom - top + 1, right - left + 1};
}

bool LooksLikeCell(std::u16string_view text, SheetSize size) {
  // Tries A1, then R1C1, each with base cell 1,1, so "A1", "R1C1", "R" and "C" all count as cells.
  if (ReadArea(text, AddressForm{}, size)) return true;
  AddressForm r1c1;
  r1c1.style = ReferenceStyle::R1C1;
  return ReadArea(text, r1c1, size).has_value();
}

bool NeedsQuotes(std::u16string_view text, SheetSize size) {
  // Quotes are needed for an empty name, a leading digit, any character outside name letters,
  // digits, "_" and ".", or a name that reads as a cell such as "AB12"; "Sheet1" passes because
  // four letters are never a column.
  if (text.empty() || IsDigit(text.front())) return true;
  for (char16_t c : text) {
    if (!IsNameLetter(c) && !IsDigit(c) && c != u'_' && c != u'.') return true;
  }
  return LooksLikeCell(text, size);
}

}  // namespace

SheetSize SheetSizeFor(int version) {
  return version >= 12 ? SheetSize{1048576, 16384} : SheetSize{65536, 256};
}

std::u16string Decimal(long value) {
  std::u16string digits;
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the smallest long from overflowing. Digits come out
  // least significant first and the sign last, so -12 is built as "21-" and reversed; the do-while
  // writes "0" for zero.
  unsigned long magnitude = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    digits.push_back(static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits.push_back(u'-');
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::u16string ColumnLetters(long column) {
  std::u16string letters;
  // Bijective base 26 with no zero digit: 28 gives (27 % 26) = 1, "B", then column 1 gives "A",
  // reversed to "AB". A column below 1 gives empty text.
  while (column > 0) {
    letters.push_back(static_cast<char16_t>(u'A' + (column - 1) % 26));
    column = (column - 1) / 26;
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

std::u16string FormatArea(const CellArea& area, const AddressForm& form, SheetSize size) {
  // An area spanning every column counts as whole rows even when it also spans every row, so the
  // whole sheet is written as rows, "$1:$1048576" on a 12-and-up sheet.
  const bool whole_rows = area.left == 1 && area.columns == size.columns;
  const bool whole_columns = !whole_rows && area.top == 1 && area.rows == size.rows;
  if (form.style == ReferenceStyle::A1) {
    const std::u16string row_mark = form.row_absolute ? u"$" : u"";
    const std::u16string column_mark = form.column_absolute ? u"$" : u"";
    auto row = [&](long r) { return Join(row_mark, Decimal(r)); };
    auto column = [&](long c) { return Join(column_mark, ColumnLetters(c)); };
    // A1 always writes both ends of whole rows and columns ("$3:$3"), which ReadArea requires when
    // reading A1 back.
    if (whole_rows) return Join(row(area.top), u":", row(area.Bottom()));
    if (whole_columns) return Join(column(area.left), u":", column(area.Right()));
    std::u16string text = Join(column(area.left), row(area.top));
    if (area.rows > 1 || area.columns > 1) text = Join(text, u":", column(area.Right()), row(area.Bottom()));
    return text;
  }
  // Absolute parts are plain numbers; a relative part equal to the base is the bare letter;
  // otherwise the offset goes in brackets, so row 3 with base 5 gives "R[-2]".
  auto index = [](char16_t letter, long value, bool absolute, long base) {
    if (absolute) return Join(letter, Decimal(value));
    if (value == base) return std::u16string(1, letter);
    return Join(letter, u"[", Decimal(value - base), u"]");
  };
  auto row = [&](long r) { return index(u'R', r, form.row_absolute, form.base_row); };
  auto column = [&](long c) { return index(u'C', c, form.column_absolute, form.base_column); };
  // Unlike A1, R1C1 lets a single whole row or column stand alone ("R3", "C4").
  if (whole_rows) return area.rows == 1 ? row(area.top) : Join(row(area.top), u":", row(area.Bottom()));
  if (whole_columns) return area.columns == 1 ? column(area.left) : Join(column(area.left), u":", column(area.Right()));
  std::u16string text = Join(row(area.top), column(area.left));
  if (area.rows > 1 || area.columns > 1) text = Join(text, u":", row(area.Bottom()), column(area.Right()));
  return text;
}

std::u16string SheetPrefix(std::u16string_view workbook, std::u16string_view sheet) {
  std::u16string name;
  if (!workbook.empty()) name = Join(u"[", workbook, u"]");
  name += sheet;
  // The size only decides which texts look like cells; quoting the wider set is Excel's way.
  const SheetSize largest = SheetSizeFor(16);
  // The sheet is tested by NeedsQuotes and the workbook only by the listed characters, so
  // "[Book1]Sheet1!" stays bare while a workbook with a space forces quotes.
  const bool quote = NeedsQuotes(sheet, largest) ||
                     (!workbook.empty() && workbook.find_first_of(u" '!&()-+,;=@#$%^{}~`") != std::u16string_view::npos);
  if (!quote) return Join(name, u"!");
  std::u16string quoted = u"'";
  // The quotes wrap workbook and sheet together and each apostrophe inside is doubled: sheet
  // "O'Brien" becomes "'O''Brien'!".
  for (char16_t c : name) {
    quoted += c;
    if (c == u'\'') quoted += u'\'';
  }
  return Join(quoted, u"'!");
}

std::optional<ParsedReference> ParseReference(std::u16string_view text, const AddressForm& form, SheetSize size) {
  ParsedReference parsed;
  std::u16string_view rest = text;
  std::u16string qualifier;
  // A quoted qualifier runs to the first apostrophe that is not doubled and must be followed
  // directly by "!"; an unterminated quote fails the whole reference.
  if (!rest.empty() && rest.front() == u'\'') {
    size_t i = 1;
    for (;; ++i) {
      if (i >= rest.size()) return std::nullopt;
      if (rest[i] != u'\'') {
        qualifier += rest[i];
        continue;
      }
      if (i + 1 < rest.size() && rest[i + 1] == u'\'') {
        qualifier += u'\'';
        ++i;
        continue;
      }
      break;
    }
    if (i + 1 >= rest.size() || rest[i + 1] != u'!') return std::nullopt;
    rest.remove_prefix(i + 2);
    parsed.qualified = true;
  } else if (const size_t bang = rest.find(u'!'); bang != std::u16string_view::npos) {
    qualifier = std::u16string(rest.substr(0, bang));
    rest.remove_prefix(bang + 1);
    parsed.qualified = true;
  }
  if (parsed.qualified) {
    // The workbook runs from "[" to the first "]" and the rest is the sheet, which must not be
    // empty, so "!A1" and "[Book1]!A1" both fail.
    if (!qualifier.empty() && qualifier.front() == u'[') {
      const size_t close = qualifier.find(u']');
      if (close == std::u16string::npos) return std::nullopt;
      parsed.workbook = qualifier.substr(1, close - 1);
      qualifier.erase(0, close + 1);
    }
    if (qualifier.empty()) return std::nullopt;
    parsed.sheet = qualifier;
  }
  const std::optional<CellArea> area = ReadArea(rest, form, size);
  if (!area) return std::nullopt;
  parsed.area = *area;
  return parsed;
}

bool IsValidDefinedName(std::u16string_view name, SheetSize size) {
  if (name.empty() || name.size() > 255) return false;
  const char16_t first = name.front();
  if (!IsNameLetter(first) && first != u'_' && first != u'\\') return false;
  for (char16_t c : name) {
    if (!IsNameLetter(c) && !IsDigit(c) && c != u'_' && c != u'.' && c != u'\\') return false;
  }
  // Which names read as cells depends on the size: "XFD1" is accepted on a 256-column sheet and
  // rejected on a 16384-column one, while "R" and "C" are rejected on both.
  return !LooksLikeCell(name, size);
}

}  // namespace tdl::office
