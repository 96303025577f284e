// The one process-wide timer callback slot: the (pointer-sized) address of a workbook procedure with
// no arguments and the standard calling convention (what VBA's AddressOf gives), or empty. The timer control's
// GetTimerFunc and the RunTimer export write it, StopTimer and the destruction of any timer control
// clear it, and both kinds of timer call it.
#pragma once

#include <windows.h>

namespace tdl {

void SetTimerCallback(LONG_PTR address);
void ClearTimerCallback();
LONG_PTR TimerCallback();
// Calls the procedure in the slot, if any, as workbook code (frame/workbook_callback.h): a fault
// inside it is the workbook's, not the library's. A procedure that does not take exactly no
// arguments is reported once and taken out of the slot.
void CallTimerCallback();

}  // namespace tdl
