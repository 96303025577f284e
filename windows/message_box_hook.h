// The message box hooks. The hook that workbook code starts (StartHookMsgBox ... StopHookMsgBox)
// and the one each library box (MsgBoxW, MsgBoxTimer) starts for its own call take the dialogs
// created on the calling thread one at a time (windows/box_hook.h) and show them customised:
// texts converted from the input coding, buttons relabelled with the current captions, colours,
// a font and an icon applied, and a countdown that may press a button by itself, with a progress
// bar. What a box shows belongs to that box (windows/customised_dialog.h): the hook's settings
// are copied into each dialog it takes, and texts given for the next box go with that box.
//
// Handles given by the caller: the font is the caller's (used while a box shows it, never
// deleted; a value that is no font is ignored); an icon handle is the caller's (shown, never
// destroyed). Icons the library loads from a file are its own and are destroyed with the box, or
// when ChangeMsgIcon shows another icon in their place.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "windows/dialog_records.h"

namespace tdl {

// Starts the workbook's hook (after stopping an active one). `input_type` is what GetInputType
// reports; its low byte is the input coding. `english` loads the English default captions. A
// colour of 0 is none; `font` is the caller's font for the message text (Tahoma 8 pt when it is
// 0 or no font).
void StartMsgBoxHook(LONG input_type, bool english, COLORREF text_color, COLORREF back_color, HFONT font);
// The same from a setup record: its input coding (strTCVN3 for 0), colours, font, icon and
// countdown; the captions are left as they are.
void StartMsgBoxHookEx(const TMsgBoxSetup& setup);
// Removes the workbook's hook and forgets its settings; a box it customised and that is still up
// keeps its own.
void StopMsgBoxHook();
// Stops the workbook's hook unless a box it customised is up (a box is being shown from inside
// that box's call, which still needs the hook).
void StopIdleMsgBoxHook();
// The input type given to the last hook start.
LONG LastMsgBoxInputType();

// What one library box is shown with.
struct MsgBoxCall {
  HWND owner = nullptr;
  std::u16string_view title;    // in the input coding
  std::u16string_view message;  // in the input coding
  UINT buttons = MB_OK;         // the MessageBoxW style
  LONG input_type = 0;          // low byte: the input coding
  COLORREF text_color = 0;
  COLORREF back_color = 0;
  HFONT font = nullptr;
  const TMsgTimerStruct* countdown = nullptr;
};
// Shows MessageBoxW customised by a hook of its own, for this box alone; the ID of the button that
// closed it, 0 when it could not be shown.
LONG ShowHookedMessageBox(const MsgBoxCall& call);

// MsgBoxEx: with the workbook's hook active, a box customised by it, the texts converted with its
// input coding; without, a plain MessageBoxW with the texts as they are. Leaves nothing behind.
LONG ShowMessageBoxUnderWorkbookHook(std::u16string_view title, std::u16string_view message, UINT buttons);

// Shows `icon` (file name, icon resource name of the library, or handle) in the dialog's control
// 20, in place of the icon shown before (destroyed when the library loaded it from a file);
// returns the icon now kept as an integer, 0 when it is not a number.
LONG ChangeMsgBoxIcon(const VARIANT& icon, HWND dialog);

}  // namespace tdl
