// SetWinSkin: a window without caption or borders, shaped by a point text or point file.
#include <string>

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "windows/gdi_handles.h"
#include "windows/point_source.h"
#include "windows/window_styles.h"

namespace {

// The outline of the kind "G4": rectangles cut out besides the points (left, top, right, bottom).
constexpr RECT kG4Cuts[] = {{0, 0, 9, 40},   {8, 21, 18, 40},  {26, 23, 33, 33}, {26, 33, 44, 40},
                            {37, 0, 42, 20}, {43, 0, 170, 10}, {170, 0, 399, 40}};

bool IsKindG4(const char* kind) {
  if (kind == nullptr) return false;
  std::u16string upper = tdl::AnsiToUnicode(kind);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper == u"G4";
}

void CutG4Outline(HRGN region) {
  for (const RECT& cut : kG4Cuts) {
    const tdl::RegionHandle piece(CreateRectRgnIndirect(&cut));
    if (piece.Get() == nullptr || CombineRgn(region, region, piece.Get(), RGN_DIFF) == ERROR) {
      throw tdl::ComFailure{E_FAIL};
    }
  }
}

}  // namespace

// Declare Sub SetWinSkin Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Source As String, ByVal Kind As String)
TDL_EXPORT(void, SetWinSkin, (HWND window, const char* source, const char* kind)) {
  tdl::ProcedureExport([&] {
    tdl::SetWindowCaptionStyles(window, 0);
    tdl::RegionHandle region(tdl::CreatePointRegion(tdl::AnsiToUnicode(source == nullptr ? "" : source)));
    if (region.Get() == nullptr) return;
    if (IsKindG4(kind)) CutG4Outline(region.Get());
    // From here on the window owns the region; if it refuses it, the region is deleted here.
    if (SetWindowRgn(window, region.Get(), TRUE) != 0) region.Release();
  });
}
