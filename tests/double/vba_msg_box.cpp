/*
 * Copies the views into strings so MessageBoxW gets terminated texts, and returns the id of the
 * button the box reports.
 */
#include "tests/double/vba_msg_box.h"

#include <string>

namespace tdl::office {

int VbaMsgBox(std::u16string_view prompt, UINT buttons, std::u16string_view title) {
  const std::u16string text(prompt);
  const std::u16string caption(title);
  return MessageBoxW(GetActiveWindow(), reinterpret_cast<const wchar_t*>(text.c_str()),
                     reinterpret_cast<const wchar_t*>(caption.c_str()), buttons);
}

}  // namespace tdl::office
