// VBA UserForm windows, found among the top-level windows by their caption.
#pragma once

#include <windows.h>

#include <string_view>

namespace tdl {

// The first top-level UserForm window titled `caption` (exactly): of class "ThunderXFrame" when
// `form_kind` is non-zero, else "ThunderDFrame"; then "ThunderRT6DFrame"; then "ThunderFormDC".
HWND UserFormWindow(std::u16string_view caption, LONG form_kind);

}  // namespace tdl
