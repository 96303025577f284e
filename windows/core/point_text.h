// Point texts and point files: the lists of points that describe a window's outline.
//
// A point text is made of lines, each ended by a line feed. The first character of a line is a
// marker and is not read; after it come items, each ended by "|", of the form x,y in decimal.
// Text after the last "|" of a line is ignored. Point 0 is the width and height of the base
// rectangle; every further point is one pixel cut out of it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tdl {

// Two parallel lists, x values and y values, always of the same length (at least one).
struct PointList {
  std::vector<std::int32_t> x{0};
  std::vector<std::int32_t> y{0};

  // The index of the last point (the number of points - 1).
  std::int32_t LastIndex() const { return static_cast<std::int32_t>(x.size()) - 1; }
};

struct PointReading {
  PointList points;
  // False when a number that is not a valid decimal integer ended the reading; `points` then
  // holds the points read before it.
  bool complete = true;
};

// Reads a point text. Only lines ended by a line feed are read; a last line without one is ignored.
PointReading ReadPointText(std::u16string_view text);

// Reads the contents of a point file: lines ended by a line feed (a carriage return before it is
// dropped), the last line too even without one, up to the end or the first empty line.
PointReading ReadPointFile(std::u16string_view contents);

// A valid decimal integer: an optional sign and at least one digit, within 32 bits; nothing else.
bool ParseDecimalInt32(std::u16string_view text, std::int32_t& value);

}  // namespace tdl
