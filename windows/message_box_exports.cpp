// The message box exports: Vietnamese message boxes in any input coding, with colours, a font,
// an icon and a countdown, and the hook that gives VBA's own MsgBox the same treatment.
#include <string>

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/variant_args.h"
#include "windows/button_caption_list.h"
#include "windows/core/input_coding.h"
#include "windows/dialog_records.h"
#include "windows/message_box.h"
#include "windows/message_box_hook.h"

namespace tdl {
namespace {

// A message text argument: its text, Null giving the empty text.
std::u16string MessageText(const VARIANT& value) {
  if (V_VT(&value) == VT_NULL) return {};
  ArgCopy copy(value);
  return copy.Text();
}

HFONT FontHandle(LONG_PTR font) { return reinterpret_cast<HFONT>(font); }

}  // namespace
}  // namespace tdl

using namespace tdl;

// Declare Function MsgBoxW Lib "Tandelo.ocx" (ByVal Prompt As Variant, ByVal Buttons As Long,
//     ByVal Title As Variant, ByVal InputType As Long, ByVal TextColor As Long,
//     ByVal BackColor As Long, ByVal Font As Long) As Long
TDL_EXPORT(LONG, MsgBoxW,
           (VARIANT prompt, LONG buttons, VARIANT title, LONG input_type, LONG text_color, LONG back_color,
            LONG_PTR font)) {
  return ScalarExport<LONG>(0, [&] {
    return ShowMsgBoxW(MessageText(prompt), static_cast<UINT>(buttons), MessageText(title), input_type,
                       static_cast<COLORREF>(text_color), static_cast<COLORREF>(back_color), FontHandle(font));
  });
}

// Declare Function MsgBoxW2 Lib "Tandelo.ocx" (ByVal Prompt As Variant, ByVal Buttons As Long,
//     ByVal Title As Variant, ByVal Unused As Long) As Long
TDL_EXPORT(LONG, MsgBoxW2, (VARIANT prompt, LONG buttons, VARIANT title, LONG /*unused*/)) {
  return ScalarExport<LONG>(0, [&] {
    return ShowMsgBoxW(MessageText(prompt), static_cast<UINT>(buttons), MessageText(title), strUNICODE);
  });
}

// Declare Function MsgBoxTimer Lib "Tandelo.ocx" (ByRef Settings As TMsgTimerStruct,
//     ByVal Prompt As Variant, ByVal Buttons As Long, ByVal Title As Variant, ByVal InputType As Long,
//     ByVal TextColor As Long, ByVal BackColor As Long, ByVal Font As Long) As Long
TDL_EXPORT(LONG, MsgBoxTimer,
           (const TMsgTimerStruct* settings, VARIANT prompt, LONG buttons, VARIANT title, LONG input_type,
            LONG text_color, LONG back_color, LONG_PTR font)) {
  return ScalarExport<LONG>(0, [&] {
    if (settings == nullptr) throw ComFailure{E_POINTER};
    const std::u16string prompt_text = MessageText(prompt);
    const std::u16string title_text = MessageText(title);
    return ShowMsgBoxW(prompt_text, static_cast<UINT>(buttons), title_text, input_type,
                       static_cast<COLORREF>(text_color), static_cast<COLORREF>(back_color), FontHandle(font),
                       settings);
  });
}

// Declare Function MsgBoxEx Lib "Tandelo.ocx" (ByVal Prompt As Variant, ByVal Buttons As Long,
//     ByVal Title As Variant) As Long
// Uses the settings of the active hook; without one the texts are shown as they are.
TDL_EXPORT(LONG, MsgBoxEx, (VARIANT prompt, LONG buttons, VARIANT title)) {
  return ScalarExport<LONG>(0, [&] {
    CurrentButtonCaptions().EnsureList();
    return ShowMessageBoxUnderWorkbookHook(MessageText(title), MessageText(prompt), static_cast<UINT>(buttons));
  });
}

// Declare Sub StartHookMsgBox Lib "Tandelo.ocx" (ByVal InputType As Long, ByVal English As Boolean,
//     ByVal TextColor As Long, ByVal BackColor As Long, ByVal Font As Long)
TDL_EXPORT(void, StartHookMsgBox, (LONG input_type, LONG english, LONG text_color, LONG back_color, LONG_PTR font)) {
  ProcedureExport([&] {
    StartMsgBoxHook(input_type, (english & 0xFF) != 0, static_cast<COLORREF>(text_color),
                    static_cast<COLORREF>(back_color), FontHandle(font));
  });
}

// Declare Sub StartHookMsgBoxEx Lib "Tandelo.ocx" (ByRef Setup As TMsgBoxSetup)
TDL_EXPORT(void, StartHookMsgBoxEx, (const TMsgBoxSetup* setup)) {
  ProcedureExport([&] { StartMsgBoxHookEx(*setup); });
}

// Declare Sub StopHookMsgBox Lib "Tandelo.ocx" ()
TDL_EXPORT(void, StopHookMsgBox, ()) {
  ProcedureExport([] { StopMsgBoxHook(); });
}

// Declare Function GetInputType Lib "Tandelo.ocx" () As Long
TDL_EXPORT(LONG, GetInputType, ()) {
  return ScalarExport<LONG>(0, [] { return LastMsgBoxInputType(); });
}

// Declare Function ChangeMsgIcon Lib "Tandelo.ocx" (ByVal Icon As Variant, ByVal hDlg As Long) As Long
TDL_EXPORT(LONG, ChangeMsgIcon, (VARIANT icon, HWND dialog)) {
  return ScalarExport<LONG>(0, [&] { return ChangeMsgBoxIcon(icon, dialog); });
}
