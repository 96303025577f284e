// The input box hook: while it is active, VBA's InputBox dialog is sub-classed and shown
// customised: title and prompt converted from the input coding, new button captions, colours, a
// font, buttons held disabled, centring, a countdown, and a Unicode rich edit over the dialog's
// own edit whose text is the answer when OK is pressed.
//
// The hook takes one input box at a time (windows/box_hook.h); each box keeps its own state
// (windows/customised_dialog.h), while the answer, and the steps done once per hook (the Unicode
// edit, disabling buttons), are the hook's. The setup's font is the caller's: used for the prompt,
// never deleted (Tahoma 8 pt, made and deleted by the box, when it is 0 or no font).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "windows/dialog_records.h"

namespace tdl {

inline constexpr int kInputBoxPrompt = 4901;     // ID_IPB_PROMPT
inline constexpr int kInputBoxHelp = 4902;       // ID_IPB_HELP
inline constexpr int kInputBoxUnicodeEdit = 4904;  // ID_IPB_TextEdit

// Starts the hook (after stopping an active one and dropping its answer); `input_type`'s low
// byte is the input coding of the captions, title and prompt.
void StartInputBoxHook(const TInputBoxSetup& setup, LONG input_type);
// Removes the hook and returns the answer: the text typed when OK closed the box, else empty.
std::u16string StopInputBoxHook();

// The hook procedure and the input box's window procedure (the InputBoxHookProc and InputBoxProc
// exports): the library's part runs under a guard of its own, the next hook and the dialog's
// previous procedure are called as foreign code (frame/fault_guard.h).
LRESULT InputBoxHookCall(int code, WPARAM wparam, LPARAM lparam);
LRESULT InputBoxWindowCall(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// A Unicode rich edit (ID 4904) over the screen rectangle given, on `parent`, above its
// siblings; 0 when the rich edit class is not there.
HWND CreateUnicodeEdit(HWND parent, LONG left, LONG top, LONG right, LONG bottom, std::u16string_view text);

// Sets the text of the dialog's control `id` (of the dialog itself when it has none) through the
// default window procedure, and has the dialog repaint beneath it without erasing.
void SetControlTextRedrawn(HWND dialog, LONG id, std::u16string_view text);

}  // namespace tdl
