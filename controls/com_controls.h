// The class factories of the progress bar object, the track bar and the timer control.
#pragma once

#include <windows.h>

namespace tdl {

HRESULT GetProgressFactory(REFIID iid, void** out);
HRESULT GetTrackBarFactory(REFIID iid, void** out);
HRESULT GetTimerFactory(REFIID iid, void** out);

}  // namespace tdl
