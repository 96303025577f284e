// What the countdowns of the customised message and input boxes do to a dialog: the buttons held
// disabled, the remaining ticks shown, the tick callback, and the button pressed at time-out.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "windows/dialog_records.h"

namespace tdl {

// The controls that a DisabledButtons Variant names: a 16- or 32-bit integer names one; an array
// of Variants names one per element that is such an integer and not 0. 0, Empty and any other
// value name none.
std::vector<int> NamedControls(const VARIANT& disabled_buttons);

// Disables each named control that exists and is enabled.
void DisableControls(HWND dialog, const std::vector<int>& controls);
// Enables each named control that exists.
void EnableControls(HWND dialog, const std::vector<int>& controls);

// A timer ID from 0 to 65535, chosen at random.
UINT_PTR RandomTimerId();

// The remaining ticks, in decimal, as the text of `control` when it is not 0.
void ShowRemaining(HWND dialog, LONG control, LONG remaining);

// Tells the user, in a plain message box owned by `dialog`, that the countdown's tick callback
// is declared with the wrong arguments and that the countdown has stopped.
void ReportWrongTickCallback(HWND dialog);

// Presses the dialog's control `id` as a click would (focus, button down, button up, all posted);
// false when the dialog has no such control.
bool PressButton(HWND dialog, LONG id);

// What the box shows, in Unicode, when the button to press at time-out is not there.
std::u16string MissingButtonText(LONG id);

}  // namespace tdl
