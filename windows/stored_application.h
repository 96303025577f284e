// The stored Application: the Excel Application that the Office add-in keeps when Office connects
// it. It is the fallback of the window finders, the progress bar, the track bar and the task pane
// collection when a caller gives no Application.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace tdl {

// Copies the stored Application into `out` (cleared first): Empty while no add-in has stored one.
void CopyStoredApplication(VARIANT* out);

// Keeps `application` (a reference of its own) as the stored Application, releasing the one kept
// before; null stores Empty.
void SetStoredApplication(IDispatch* application);

// Releases the stored Application: it is Empty again.
void ClearStoredApplication();

}  // namespace tdl
