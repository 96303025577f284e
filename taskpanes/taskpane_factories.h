// The class factories of the task pane classes (the Office add-in, the client control, the pane
// and the collection). Until those classes are built their factories create nothing: creation
// answers CLASS_E_CLASSNOTAVAILABLE.
#pragma once

#include <windows.h>

namespace tdl {

HRESULT GetAddInFactory(REFIID iid, void** out);
HRESULT GetTaskPaneClientFactory(REFIID iid, void** out);
HRESULT GetTaskPaneFactory(REFIID iid, void** out);
HRESULT GetTaskPanesFactory(REFIID iid, void** out);

}  // namespace tdl
