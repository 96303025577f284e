// Fonts for workbook code and for the library's own dialogs. The caller owns each font returned
// (the stock font excepted, which nobody deletes).
#include <string>

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "windows/gdi_handles.h"

namespace {

constexpr int kBold = 700;
constexpr int kNormal = 400;
constexpr std::size_t kLongestFaceName = LF_FACESIZE - 1;  // 31 characters

// The height, in the device's pixels, of a font of `points` points.
int HeightOf(int points, HDC dc) { return -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72); }

// The character set, precision, quality and pitch that both font makers use.
HFONT MakeFont(int height, int weight, BYTE italic, BYTE underline, BYTE strike_out, const wchar_t* face) {
  return CreateFontW(height, 0, 0, 0, weight, italic, underline, strike_out, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN, face);
}

}  // namespace

// Declare Function CreateHFont Lib "Tandelo.ocx" (ByVal hDC As Long) As Long
// Bold 8-point Tahoma for the device context, or for the screen when it is 0.
TDL_EXPORT(HFONT, CreateHFont, (HDC dc)) {
  return tdl::ScalarExport<HFONT>(nullptr, [&] {
    if (dc != nullptr) return MakeFont(HeightOf(8, dc), kBold, FALSE, FALSE, FALSE, L"tahoma");
    const tdl::WindowDeviceContext screen(nullptr);
    return MakeFont(HeightOf(8, screen.Get()), kBold, FALSE, FALSE, FALSE, L"tahoma");
  });
}

// Declare Function CreateFontEx Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal FaceName As String,
//     ByVal Size As Long, ByVal Bold As Long, ByVal Italic As Long, ByVal Underline As Long,
//     ByVal StrikeOut As Long) As Long
// Without a face name, the stock GUI font.
TDL_EXPORT(HFONT, CreateFontEx,
           (HWND window, const char* face, LONG size, LONG bold, LONG italic, LONG underline, LONG strike_out)) {
  return tdl::ScalarExport<HFONT>(nullptr, [&] {
    if (face == nullptr || *face == '\0') return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    std::u16string face_name = tdl::AnsiToUnicode(face);
    if (face_name.size() > kLongestFaceName) face_name.resize(kLongestFaceName);
    const tdl::WindowDeviceContext dc(window);
    if (dc.Get() == nullptr) throw tdl::ComFailure{E_HANDLE};
    return MakeFont(HeightOf(size & 0xFF, dc.Get()), (bold & 0xFFFF) != 0 ? kBold : kNormal,
                    static_cast<BYTE>(italic & 0xFF), static_cast<BYTE>(underline & 0xFF),
                    static_cast<BYTE>(strike_out & 0xFF), tdl::AsWide(face_name.c_str()));
  });
}
