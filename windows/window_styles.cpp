#include "windows/window_styles.h"

#include <algorithm>
#include <iterator>

#include "frame/boundary.h"
#include "frame/export.h"

namespace tdl {

namespace {

// The style values that are taken as extended styles (GWL_EXSTYLE); all others are normal styles.
constexpr LONG kExtendedStyles[] = {0,     1,     4,     8,      0x10,   0x20,   0x40,    0x80,    0x100,  0x188,
                                    0x200, 0x300, 0x400, 0x1000, 0x2000, 0x4000, 0x10000, 0x20000, 0x40000};

bool IsExtendedStyle(LONG style) {
  return std::find(std::begin(kExtendedStyles), std::end(kExtendedStyles), style) != std::end(kExtendedStyles);
}

}  // namespace

LONG ChangeWindowStyle(HWND window, LONG style, LONG add) {
  const int word = IsExtendedStyle(style) ? GWL_EXSTYLE : GWL_STYLE;
  const LONG previous = GetWindowLongW(window, word);
  const LONG updated = (add & 0xFF) == 1 ? (previous | style) : (previous & ~style);
  SetWindowLongW(window, word, updated);
  return previous;
}

LONG SetWindowCaptionStyles(HWND window, LONG caption_wanted) {
  const LONG add = caption_wanted != 0 ? 1 : 0;
  constexpr LONG kStyles[] = {WS_BORDER, WS_CAPTION, WS_DLGFRAME, WS_EX_DLGMODALFRAME, WS_OVERLAPPEDWINDOW};
  LONG last = 0;
  for (const LONG style : kStyles) last = ChangeWindowStyle(window, style, add);
  return last;
}

}  // namespace tdl

// Declare Function WindowStyle Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Style As Long,
//                                                ByVal Add As Long) As Long
TDL_EXPORT(LONG, WindowStyle, (HWND window, LONG style, LONG add)) {
  return tdl::ScalarExport<LONG>(0, [&] { return tdl::ChangeWindowStyle(window, style, add); });
}

// Declare Function SetFormNoCaption Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal CaptionWanted As Long) As Long
TDL_EXPORT(LONG, SetFormNoCaption, (HWND window, LONG caption_wanted)) {
  return tdl::ScalarExport<LONG>(0, [&] { return tdl::SetWindowCaptionStyles(window, caption_wanted); });
}

// Declare Sub DragForm_ Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Button As Long)
// Called from a mouse-down handler: with the left button, the window is dragged as if by its caption.
TDL_EXPORT(void, DragForm_, (HWND window, LONG button)) {
  tdl::ProcedureExport([&] {
    if ((button & 0xFF) != 1) return;
    ReleaseCapture();
    SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  });
}
