/*
 * Paints command bars and their drop-down menus in an Office 2003 look by subclassing windows with
 * comctl32's SetWindowSubclass. The subclass id tells BarProc whether its reference data points at
 * a bar's CommandBarControls or at a popup CommandBarControl; only that address is stored, so the
 * object must outlive the subclass. LayOutBar alone places a bar's controls and serves both
 * PaintBar and ControlRect, so painted and reported rectangles agree. ShowDropDown sizes its
 * window with the same row and separator heights that PaintDropDown draws with.
 */
#include "tests/double/command_bar_painter.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/double/command_bars.h"

namespace tdl::office {

namespace {

// Both painters share BarProc, and this id alone decides how the stored data pointer is cast.
constexpr UINT_PTR kBarPainter = 0x7464'6201;
constexpr UINT_PTR kDropDownPainter = 0x7464'6202;
constexpr int kGrip = 8;          // the bar's grip, left of its first control
constexpr int kPadding = 7;       // each side of a caption on the bar
constexpr int kArrow = 10;        // room for a popup's arrow
constexpr int kItemHeight = 21;   // a drop-down item
constexpr int kCheckColumn = 24;  // the drop-down's column for checks, left of the captions

// Passes UTF-16 text as wchar_t, which is 16 bits on Windows.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Office 2003's menu font: Tahoma 8 pt.
HFONT MenuFont() {
  // Created on the first call and kept for the process, so every painter selects this one handle;
  // the negative height asks for an 11-pixel character height.
  static const HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
  return font;
}

// Measures with DT_CALCRECT and draws nothing; the width depends on the font already selected into
// `dc`, so callers select MenuFont first.
int TextWidth(HDC dc, const std::u16string& caption) {
  RECT r{};
  DrawTextW(dc, Wide(caption), -1, &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

// The rectangles of the bar's visible controls, in client coordinates (one per control, empty for
// a hidden one).
std::vector<RECT> LayOutBar(HWND bar, const CommandBarControls& controls) {
  RECT client{};
  GetClientRect(bar, &client);
  HDC dc = GetDC(bar);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  std::vector<RECT> rects;
  int x = kGrip;
  for (size_t i = 0; i < controls.Count(); ++i) {
    const CommandBarControl& control = controls.At(i);
    // A hidden control still gets an empty rectangle, so indexes in the result line up with the
    // controls' indexes.
    if (!control.Visible()) {
      rects.push_back(RECT{});
      continue;
    }
    if (control.BeginGroup() && i > 0) x += 6;
    // Example: a popup whose caption measures 30 pixels is 30 + 2*7 + 10 = 54 wide, and a group
    // start before it adds a 6-pixel gap.
    const int width = TextWidth(dc, control.Caption()) + 2 * kPadding + (control.Type() == kMsoControlPopup ? kArrow : 0);
    rects.push_back(RECT{x, 2, x + width, client.bottom - 2});
    x += width;
  }
  SelectObject(dc, old);
  ReleaseDC(bar, dc);
  return rects;
}

void FillFace(HDC dc, const RECT& r) { FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE)); }

void DrawArrow(HDC dc, int x, int y) {
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  for (int row = 0; row < 3; ++row) {
    // Rows of 5, 3 and 1 pixels, since LineTo leaves out its end point, form a small downward
    // triangle.
    MoveToEx(dc, x + row, y + row, nullptr);
    LineTo(dc, x + 5 - row, y + row);
  }
  SelectObject(dc, old_pen);
}

void DrawCaption(HDC dc, const CommandBarControl& control, RECT r, UINT align) {
  SetBkMode(dc, TRANSPARENT);
  const std::u16string& caption = control.Caption();
  if (control.Enabled()) {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  } else {
    // A disabled caption is drawn twice, a highlight copy one pixel down and right and then the
    // gray text over it, for an etched look; reversing the order would hide the gray text.
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, Wide(caption), -1, &shadow, DT_SINGLELINE | DT_VCENTER | align);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  DrawTextW(dc, Wide(caption), -1, &r, DT_SINGLELINE | DT_VCENTER | align);
}

void PaintBar(HWND bar, const CommandBarControls& controls) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  RECT client{};
  GetClientRect(bar, &client);
  FillFace(dc, client);
  // The grip: two columns of dots.
  for (int y = 4; y + 2 < client.bottom - 2; y += 3) {
    SetPixel(dc, 3, y, GetSysColor(COLOR_BTNSHADOW));
    SetPixel(dc, 5, y, GetSysColor(COLOR_BTNSHADOW));
  }
  RECT bottom{client.left, client.bottom - 1, client.right, client.bottom};
  FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNSHADOW));
  const std::vector<RECT> rects = LayOutBar(bar, controls);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  for (size_t i = 0; i < rects.size(); ++i) {
    const CommandBarControl& control = controls.At(i);
    RECT r = rects[i];
    if (IsRectEmpty(&r)) continue;
    if (control.BeginGroup() && i > 0) {
      // The separator sits inside the 6-pixel gap LayOutBar left before a group's first control.
      RECT line{r.left - 4, r.top + 1, r.left - 3, r.bottom - 1};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    // A control whose State is -1 is drawn sunken.
    if (control.State() == -1) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    RECT text{r.left + kPadding, r.top, r.right - kPadding, r.bottom};
    if (control.Type() == kMsoControlPopup) {
      // The arrow takes the right end of the caption's room, the kArrow width LayOutBar added for
      // popups.
      text.right -= kArrow;
      DrawArrow(dc, text.right + 3, (r.top + r.bottom) / 2 - 1);
    }
    DrawCaption(dc, control, text, DT_LEFT);
  }
  SelectObject(dc, old);
  EndPaint(bar, &ps);
}

void PaintDropDown(HWND window, const CommandBarControl& popup) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  RECT column{client.left, client.top, client.left + kCheckColumn, client.bottom};
  FillFace(dc, column);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  const CommandBarControls& items = popup.Controls();
  int y = 1;
  for (size_t i = 0; i < items.Count(); ++i) {
    const CommandBarControl& item = items.At(i);
    if (!item.Visible()) continue;
    if (item.BeginGroup() && i > 0) {
      RECT line{kCheckColumn + 6, y + 2, client.right - 2, y + 3};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      // Each separator adds 5 pixels and each item kItemHeight; ShowDropDown adds the same amounts
      // to the window's height, so the two must change together.
      y += 5;
    }
    if (item.State() == -1) {
      RECT check{2, y + 2, kCheckColumn - 2, y + kItemHeight - 2};
      DrawFrameControl(dc, &check, DFC_MENU, DFCS_MENUCHECK);
    }
    RECT text{kCheckColumn + 8, y, client.right - 16, y + kItemHeight};
    DrawCaption(dc, item, text, DT_LEFT);
    if (item.Type() == kMsoControlPopup) DrawArrow(dc, client.right - 12, y + kItemHeight / 2 - 1);
    y += kItemHeight;
  }
  SelectObject(dc, old);
  EndPaint(window, &ps);
}

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR data) {
  // WM_PAINT is handled fully here and never reaches the default procedure.
  if (message == WM_PAINT) {
    if (id == kBarPainter) {
      PaintBar(window, *reinterpret_cast<const CommandBarControls*>(data));
    } else {
      PaintDropDown(window, *reinterpret_cast<const CommandBarControl*>(data));
    }
    return 0;
  }
  // The subclass is removed on WM_NCDESTROY before the message is passed on, as comctl32 requires
  // for a window destroyed while subclassed.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &BarProc, id);
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace

void AttachBarPainter(HWND bar, const CommandBarControls& controls) {
  // Only the address of `controls` is stored; invalidating makes the new painter draw the bar on
  // its next paint.
  SetWindowSubclass(bar, &BarProc, kBarPainter, reinterpret_cast<DWORD_PTR>(&controls));
  InvalidateRect(bar, nullptr, TRUE);
}

void DetachBarPainter(HWND bar) {
  // The window may already be destroyed, and then WM_NCDESTROY has removed the subclass.
  if (IsWindow(bar)) RemoveWindowSubclass(bar, &BarProc, kBarPainter);
}

RECT ControlRect(HWND bar, const CommandBarControls& controls, const CommandBarControl& control) {
  const std::vector<RECT> rects = LayOutBar(bar, controls);
  for (size_t i = 0; i < rects.size(); ++i) {
    // Controls are matched by address, not by value; a hidden control or one not in `controls`
    // yields an empty rectangle.
    if (&controls.At(i) != &control || IsRectEmpty(&rects[i])) continue;
    RECT r = rects[i];
    // Converts client to screen coordinates; a null target window means the desktop.
    MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  return RECT{};
}

OwnedWindow ShowDropDown(const CommandBarControl& popup, POINT at) {
  // Sized to the widest caption and the items' rows.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  // At least 120 pixels wide; each visible item needs its caption plus the check column, an
  // 8-pixel gap and 24 pixels to its right.
  int width = 120;
  int height = 2;
  const CommandBarControls& items = popup.Controls();
  for (size_t i = 0; i < items.Count(); ++i) {
    const CommandBarControl& item = items.At(i);
    if (!item.Visible()) continue;
    width = std::max(width, TextWidth(dc, item.Caption()) + kCheckColumn + 8 + 24);
    height += kItemHeight + (item.BeginGroup() && i > 0 ? 5 : 0);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The extra 2 pixels each way are for WS_BORDER; a failed creation returns an empty OwnedWindow
  // and nothing is shown.
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"MsoCommandBar", Wide(popup.Caption()),
                                WS_POPUP | WS_BORDER, at.x, at.y, width + 2, height + 2, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return OwnedWindow();
  SetWindowSubclass(window, &BarProc, kDropDownPainter, reinterpret_cast<DWORD_PTR>(&popup));
  // Shown without taking activation and painted at once by UpdateWindow; the popup's address is
  // stored, so it must outlive the window.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  return OwnedWindow(window);
}

}  // namespace tdl::office
