/*
 * Shows a SQL tool message: the TCVN3 text is converted to Unicode, then shown in an information
 * box owned by the active window.
 */
#include "sql/sql_message_box.h"

#include <windows.h>

#include <string>

#include "frame/text.h"
#include "frame/plain_message_box.h"
#include "vietnamese/core/conversions.h"

namespace tdl {

void SqlMessageBox::Show(std::u16string_view caption, std::u16string_view tcvn3Text) {
  const std::u16string text = Tcvn3ToUnicodeText(tcvn3Text);
  ShowPlainMessageBox(GetActiveWindow(), text, caption, MB_OK | MB_ICONINFORMATION);
}

}  // namespace tdl
