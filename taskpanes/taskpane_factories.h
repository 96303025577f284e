// The class factories of the task pane classes: the Office add-in (taskpanes/office_addin.cpp), the
// client control, the pane and the collection. A class not built yet has a factory that creates
// nothing: creation answers CLASS_E_CLASSNOTAVAILABLE.
#pragma once

#include <windows.h>

namespace tdl {

HRESULT GetAddInFactory(REFIID iid, void** out);
HRESULT GetTaskPaneClientFactory(REFIID iid, void** out);
HRESULT GetTaskPaneFactory(REFIID iid, void** out);
HRESULT GetTaskPanesFactory(REFIID iid, void** out);

}  // namespace tdl
