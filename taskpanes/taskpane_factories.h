// The class factories of the task pane classes: the Office add-in (taskpanes/office_addin.cpp), the
// client control (taskpane_client.cpp), the pane (taskpane_object.cpp) and the collection
// (taskpane_collection.cpp).
#pragma once

#include <windows.h>

namespace tdl {

HRESULT GetAddInFactory(REFIID iid, void** out);
HRESULT GetTaskPaneClientFactory(REFIID iid, void** out);
HRESULT GetTaskPaneFactory(REFIID iid, void** out);
HRESULT GetTaskPanesFactory(REFIID iid, void** out);

}  // namespace tdl
