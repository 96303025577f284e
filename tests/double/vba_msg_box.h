// VBA's own MsgBox, as workbook code shows it between StartHookMsgBox and StopHookMsgBox: a
// Windows message box owned by the active window, with the texts as VBA holds them.
#pragma once

#include <windows.h>

#include <string_view>

namespace tdl::office {

int VbaMsgBox(std::u16string_view prompt, UINT buttons, std::u16string_view title);

}  // namespace tdl::office
