// The depth-first window search that the finders share.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tdl {

// A window's class name and title, each read up to 255 characters.
std::u16string WindowClassName(HWND window);
std::u16string WindowTitle(HWND window);

// The first window, from `start` on, whose class name contains `class_part` and, when a caption
// part is given, whose title contains it (case-sensitive; an empty part matches nothing). The
// search examines a window, then its children depth first, then its following siblings, each
// window once. 0 when `start` is 0 or nothing matches.
HWND FindWindowInTree(HWND start, std::u16string_view class_part, std::optional<std::u16string_view> caption_part);

}  // namespace tdl
