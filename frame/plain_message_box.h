// The platform's standard message box for the library's own plain reports (texts without a hook,
// already in Unicode). Its modal loop runs the host's windows, so the box is shown as foreign code
// (frame/fault_guard.h): a fault of the host's while it is up is left to the host's own handler.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tdl {

// Shows `text` captioned `caption` with the MB_ flags `type`; returns the button pressed (0 when
// the box could not be shown).
int ShowPlainMessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type);

}  // namespace tdl
