// Window classes of the library's own windows, registered once per process on first use.
#pragma once

#include <windows.h>

namespace tdl {

// The class `name` with `procedure` and the arrow cursor; "STATIC" if it cannot be registered.
const wchar_t* LibraryWindowClass(const wchar_t* name, WNDPROC procedure);

}  // namespace tdl
