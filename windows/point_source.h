// Points of a window outline read from a point text or a point file, and the region they give.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <optional>
#include <string>

#include "windows/core/point_text.h"

namespace tdl {

// The whole of a text file in the system code page, or nothing when it cannot be opened.
std::optional<std::u16string> ReadAnsiTextFile(const std::u16string& path);

// The points of a point text and the result that `GetPointFromStr` reports for them: the index
// of the last point, 0 when a bad number ended the reading.
struct PointResult {
  PointList points;
  std::int32_t last_index = 0;
};
PointResult PointsFromText(const std::u16string& text);
// The same from a point file (the index of the last point read, even after a bad number), or
// nothing when the file cannot be opened.
std::optional<PointResult> PointsFromFile(const std::u16string& path);

// Stores the points into the caller's two dynamic arrays of Long (addresses of their SAFEARRAY
// variables), each replaced by an array of the points' values from index 0.
void StorePoints(const PointList& points, SAFEARRAY** x, SAFEARRAY** y);

// The region of a point text, or of a point file when `source` names an existing file: the base
// rectangle with every further point cut out as one pixel. 0 without at least one cut point.
// The caller owns the region.
HRGN CreatePointRegion(const std::u16string& source);

}  // namespace tdl
