// What a person sees of the double's command bars: a bar window with a painter draws its controls
// side by side as Office 2003 draws a toolbar (captions with their access keys, an arrow after a
// popup), and a drop-down shows a popup's items one below the other as its open menu does (a line
// above an item that begins a group, disabled items greyed, pressed items checked). Only for
// pictures and for a person watching: the object model does not depend on either.
#pragma once

#include <windows.h>

#include "tests/double/excel_windows.h"

namespace tdl::office {

class CommandBarControls;
class CommandBarControl;

// Paints `controls` in `bar` until DetachBarPainter (or the window goes). The controls must
// outlive the attachment.
void AttachBarPainter(HWND bar, const CommandBarControls& controls);
void DetachBarPainter(HWND bar);

// Where a control of a painted bar stands, in screen coordinates; an empty rectangle when the
// control is not on the bar.
RECT ControlRect(HWND bar, const CommandBarControls& controls, const CommandBarControl& control);

// A popup's items as its open menu shows them, with its top left corner at `at` (screen). The
// popup must outlive the window.
OwnedWindow ShowDropDown(const CommandBarControl& popup, POINT at);

}  // namespace tdl::office
