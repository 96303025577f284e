// Window classes of the library's own windows, registered once per process on first use.
#pragma once

#include <windows.h>

namespace tdl {

// The class `name` with `procedure` and the arrow cursor; "STATIC" if it cannot be registered.
const wchar_t* LibraryWindowClass(const wchar_t* name, WNDPROC procedure);

// WM_ERASEBKGND of a library window with a background brush of its own: fills the window's client
// area on `dc` with `brush` and gives the message's result (1: erased).
LRESULT EraseBackground(HWND window, HDC dc, HBRUSH brush);

}  // namespace tdl
