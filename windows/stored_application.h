// The stored Application: the Excel Application that the Office add-in keeps when Office connects
// it. It is the fallback of the window finders when a caller gives no Application.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace tdl {

// Copies the stored Application into `out` (cleared first): Empty while no add-in has stored one.
void CopyStoredApplication(VARIANT* out);

}  // namespace tdl
