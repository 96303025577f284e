/*
 * Reads and writes window texts as UTF-16 for the customised boxes.
 */
#include "windows/dialog_text.h"

#include "frame/text.h"

namespace tdl {

std::u16string FullWindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  // Room for the length plus the terminator that GetWindowTextW writes.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int read = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  // Trimmed to the characters actually read; a failed read gives the empty text.
  text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  return text;
}

void SetTextThroughDefaultProcedure(HWND window, std::u16string_view text) {
  // The copy supplies the terminator that a string view may lack.
  const std::u16string terminated(text);
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
}

void SetText(HWND window, std::u16string_view text) {
  const std::u16string terminated(text);
  SetWindowTextW(window, AsWide(terminated.c_str()));
}

}  // namespace tdl
