// VBA's own InputBox, as workbook code shows it between StartHookInputBox and StopHookInputBox: a
// modal dialog of class "#32770" owned by the active window, laid out as VBA lays it out: the
// prompt (4901), OK (1), Cancel (2), "&Help" (4902) and the answer's edit field (4900). Office
// has the rich edit controls loaded; the double loads them when it first shows the box.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "tests/double/dialog_template.h"

namespace tdl::office {

inline constexpr int kVbaInputBoxPrompt = 4901;
inline constexpr int kVbaInputBoxHelp = 4902;
inline constexpr int kVbaInputBoxEdit = 4900;

// The dialog's layout.
DialogTemplate VbaInputBoxTemplate();

// InputBox(Prompt, Title, Default): on OK the edit's text as VBA returns it, through the system
// code page (what that cannot hold is lost); on Cancel the empty text. Help leaves the box open.
std::u16string VbaInputBox(std::u16string_view prompt, std::u16string_view title, std::u16string_view default_text);

}  // namespace tdl::office
