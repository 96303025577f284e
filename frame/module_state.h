// Process-wide state that the library reads once when Windows loads it.
#pragma once

#include <windows.h>

namespace tdl {

// The code page that the system reports as its ANSI code page.
UINT SystemAnsiCodePage();

// The module handle of the library itself.
HINSTANCE LibraryInstance();

}  // namespace tdl
