// The library's message box: how every part of it reports to the user. The texts come in an
// input coding (StrInput) and are shown in Unicode, with the current button captions.
#pragma once

#include <windows.h>

#include <string_view>

#include "windows/dialog_records.h"

namespace tdl {

// Shows a customised message box owned by the active window (or by the countdown's owner) and
// returns the ID of the button that closed it, 0 when it could not be shown. `buttons` is the
// MessageBoxW style; colours of 0 are none; `font` is the caller's font for the message text,
// used and never deleted (Tahoma 8 pt when it is 0 or no font). The box is customised by a hook
// of its own and leaves the boxes around it alone: it can be shown from inside another box (a
// countdown's tick) without disturbing that box. The workbook's hook is stopped first unless a
// box it customised is still up.
LONG ShowMsgBoxW(std::u16string_view prompt, UINT buttons, std::u16string_view title, LONG input_type,
                 COLORREF text_color = 0, COLORREF back_color = 0, HFONT font = nullptr,
                 const TMsgTimerStruct* countdown = nullptr);

}  // namespace tdl
