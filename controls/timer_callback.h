// The one process-wide timer callback slot: the address of a workbook procedure with no arguments
// and the standard calling convention (what VBA's AddressOf gives), or empty. The timer control's
// GetTimerFunc and the RunTimer export write it, StopTimer and the destruction of any timer control
// clear it, and both kinds of timer call it.
#pragma once

#include <windows.h>

namespace tdl {

void SetTimerCallback(LONG address);
void ClearTimerCallback();
LONG TimerCallback();
// Calls the procedure in the slot, if any. A fault or exception inside it is contained here, so
// that it never unwinds through the message loop that dispatched the tick.
void CallTimerCallback();

}  // namespace tdl
