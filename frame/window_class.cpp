/*
 * Registers a named window class for the library's instance when none exists yet, and fills client
 * areas for WM_ERASEBKGND.
 */
#include "frame/window_class.h"

#include "frame/module_state.h"

namespace tdl {

const wchar_t* LibraryWindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSW existing{};
  // An existing class of that name is reused as it stands, even if its procedure differs from
  // `procedure`.
  if (GetClassInfoW(LibraryInstance(), name, &existing)) return name;
  WNDCLASSW c{};
  c.lpfnWndProc = procedure;
  c.hInstance = LibraryInstance();
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.lpszClassName = name;
  // RegisterClassW gives 0 on failure; the system STATIC class is returned instead.
  return RegisterClassW(&c) != 0 ? name : L"STATIC";
}

LRESULT EraseBackground(HWND window, HDC dc, HBRUSH brush) {
  RECT r{};
  GetClientRect(window, &r);
  FillRect(dc, &r, brush);
  return 1;
}

}  // namespace tdl
