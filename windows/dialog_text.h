// Texts of dialog windows and their controls, read and written as the customised boxes need them.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tdl {

// The whole text of a window.
std::u16string FullWindowText(HWND window);

// Sets a window's text through the default window procedure: the text is stored, and the
// control's own procedure does not see it (a static showing an icon keeps its icon).
void SetTextThroughDefaultProcedure(HWND window, std::u16string_view text);

// Sets a window's text through its own procedure.
void SetText(HWND window, std::u16string_view text);

}  // namespace tdl
