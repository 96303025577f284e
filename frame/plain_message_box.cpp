/*
 * Shows a message box through CallForeign, passing null-terminated copies of the caller's two
 * views.
 */
#include "frame/plain_message_box.h"

#include "frame/fault_guard.h"
#include "frame/text.h"

namespace tdl {

int ShowPlainMessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
  // Views need not end in a null; MessageBoxW needs strings that do.
  const std::u16string shown_text(text);
  const std::u16string shown_caption(caption);
  return CallForeign([&] { return MessageBoxW(owner, AsWide(shown_text.c_str()), AsWide(shown_caption.c_str()), type); });
}

}  // namespace tdl
