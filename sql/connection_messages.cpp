/*
 * Thin wrappers that build and show the openers' error boxes, passing each text to the library's
 * message box together with its coding, Unicode or TCVN3.
 */
#include "sql/connection_messages.h"

#include <windows.h>

#include "frame/text.h"
#include "vietnamese/core/conversions.h"
#include "windows/core/input_coding.h"
#include "windows/message_box.h"

namespace tdl {

// Only the lead is converted. The name is appended as Unicode, so it is never read as TCVN3.
std::u16string QuotedNameMessage(std::u16string_view tcvn3Lead, std::u16string_view name) {
  return Tcvn3ToUnicodeText(tcvn3Lead) + u"\"" + std::u16string(name) + u"\".";
}

void ShowErrorMessage(std::u16string_view text, std::u16string_view title) {
  ShowMsgBoxW(text, MB_ICONERROR, title, strUNICODE);
}

void ShowTcvn3ErrorMessage(std::u16string_view tcvn3Text, std::u16string_view title) {
  ShowMsgBoxW(tcvn3Text, MB_ICONERROR, title, strTCVN3);
}

void ShowConnectionRefused() { MessageBoxW(nullptr, L"Loi ket noi CSDL", L"", MB_OK | MB_ICONERROR); }

}  // namespace tdl
