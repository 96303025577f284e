// The input box exports: workbook code wraps VBA's InputBox between StartHookInputBox and
// StopHookInputBox and reads the Unicode answer from the latter.
#include <string>

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "windows/dialog_records.h"
#include "windows/input_box_hook.h"

using namespace tdl;

// Declare Sub StartHookInputBox Lib "Tandelo.ocx" (ByRef Setup As TInputBoxSetup,
//     ByVal InputType As Long, ByVal Unused As Integer)
TDL_EXPORT(void, StartHookInputBox, (const TInputBoxSetup* setup, LONG input_type, LONG /*unused*/)) {
  ProcedureExport([&] {
    if (setup == nullptr) throw ComFailure{E_POINTER};
    StartInputBoxHook(*setup, input_type);
  });
}

// Declare Function StopHookInputBox Lib "Tandelo.ocx" () As Variant
TDL_EXPORT(VARIANT*, StopHookInputBox, (VARIANT * result)) {
  return TextExport(result, [&](ResultSlot& slot) { slot.SetText(StopInputBoxHook()); });
}

// The WH_CALLWNDPROC hook procedure that StartHookInputBox installs.
TDL_EXPORT(LRESULT, InputBoxHookProc, (int code, WPARAM wparam, LPARAM lparam)) {
  return InputBoxHookCall(code, wparam, lparam);
}

// The window procedure that the hook puts on an input box.
TDL_EXPORT(LRESULT, InputBoxProc, (HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)) {
  return InputBoxWindowCall(dialog, message, wparam, lparam);
}

// Declare Function CreateEditUni Lib "Tandelo.ocx" (ByVal hParent As Long, ByVal Left As Long,
//     ByVal Top As Long, ByVal Right As Long, ByVal Bottom As Long, ByVal Text As Long) As Long
// The rectangle is in screen coordinates; Text points to UTF-16 text (StrPtr) or is 0.
TDL_EXPORT(HWND, CreateEditUni, (HWND parent, LONG left, LONG top, LONG right, LONG bottom, const wchar_t* text)) {
  return ScalarExport<HWND>(nullptr, [&] {
    return CreateUnicodeEdit(parent, left, top, right, bottom,
                             text != nullptr ? std::u16string_view(AsUtf16(text)) : std::u16string_view());
  });
}

// Declare Function SetCtrlTextW Lib "Tandelo.ocx" (ByVal hDlg As Long, ByVal ID As Long,
//     ByVal Text As Long) As Long
TDL_EXPORT(LONG, SetCtrlTextW, (HWND dialog, LONG id, const wchar_t* text)) {
  return ScalarExport<LONG>(0, [&] {
    SetControlTextRedrawn(dialog, id, text != nullptr ? std::u16string_view(AsUtf16(text)) : std::u16string_view());
    return 0L;
  });
}
