// The message box hook: while it is active, every dialog created on the calling thread is
// sub-classed and shown customised: its texts converted from the input coding, its buttons
// relabelled with the current captions, colours, a font and an icon applied, and a countdown
// that may press a button by itself, with a progress bar.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "windows/dialog_records.h"

namespace tdl {

// Starts the hook (after stopping an active one). `input_type` is what GetInputType reports; its
// low byte is the input coding. `english` loads the English default captions. A colour of 0 is
// none; the font becomes the box's own, 0 (or negative) meaning Tahoma 8 pt.
void StartMsgBoxHook(LONG input_type, bool english, COLORREF text_color, COLORREF back_color, HFONT font);
// The same from a setup record: its input coding (strTCVN3 for 0), colours, font, icon and
// countdown; the captions are left as they are.
void StartMsgBoxHookEx(const TMsgBoxSetup& setup);
// Removes the hook and forgets the texts, colours, font, icon and countdown.
void StopMsgBoxHook();
bool MsgBoxHookActive();
// The input type given to the last hook start.
LONG LastMsgBoxInputType();

// The input coding used for texts given to the next box.
void SetMsgBoxInputCoding(int coding);
int MsgBoxInputCoding();
// Converts the title and message of the next box with the input coding and keeps them; returns
// them as the box must be given them.
struct MsgBoxTexts {
  std::u16string title;
  std::u16string message;
};
MsgBoxTexts SetMsgBoxTexts(std::u16string_view title, std::u16string_view message);

// The countdown of the next box, and its end: progress bar freed, timer killed, settings cleared.
void SetMsgBoxCountdown(const TMsgTimerStruct& settings);
void EndMsgBoxCountdown();

// Shows `icon` (file name, icon resource name of the library, or handle) in the dialog's control
// 20, after destroying the icon shown before; returns the icon now kept as an integer, 0 when it
// is not a number.
LONG ChangeMsgBoxIcon(const VARIANT& icon, HWND dialog);

}  // namespace tdl
