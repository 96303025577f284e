// Exports that read point texts and point files, and the region made from them.
#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/text.h"
#include "windows/point_source.h"

namespace {
std::u16string Widened(const char* ansi) { return tdl::AnsiToUnicode(ansi == nullptr ? "" : ansi); }
}  // namespace

// Declare Function GetPointFromStr Lib "Tandelo.ocx" (ByVal Text As String, X() As Long, Y() As Long) As Long
TDL_EXPORT(LONG, GetPointFromStr, (const char* text, SAFEARRAY** x, SAFEARRAY** y)) {
  return tdl::ScalarExport<LONG>(0, [&]() -> LONG {
    if (text == nullptr) return 0;
    const tdl::PointResult read = tdl::PointsFromText(Widened(text));
    tdl::StorePoints(read.points, x, y);
    return read.last_index;
  });
}

// Declare Function GetPointFromFile Lib "Tandelo.ocx" (ByVal FileName As String, X() As Long, Y() As Long) As Long
TDL_EXPORT(LONG, GetPointFromFile, (const char* file_name, SAFEARRAY** x, SAFEARRAY** y)) {
  return tdl::ScalarExport<LONG>(0, [&]() -> LONG {
    if (file_name == nullptr) return 0;
    const std::optional<tdl::PointResult> read = tdl::PointsFromFile(Widened(file_name));
    if (!read) return 0;
    tdl::StorePoints(read->points, x, y);
    return read->last_index;
  });
}

// Declare Function CreateRgn Lib "Tandelo.ocx" (ByVal Source As String) As Long
TDL_EXPORT(HRGN, CreateRgn, (const char* source)) {
  return tdl::ScalarExport<HRGN>(nullptr, [&] { return tdl::CreatePointRegion(Widened(source)); });
}
