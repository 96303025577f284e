/*
 * Hands out the class factories of the pane and collection classes, both built on NotAvailable.
 */
#include "taskpanes/taskpane_factories.h"

#include "frame/com_object.h"

namespace tdl {

HRESULT GetTaskPaneFactory(REFIID iid, void** out) { return GetClassFactory<NotAvailable>(iid, out); }
HRESULT GetTaskPanesFactory(REFIID iid, void** out) { return GetClassFactory<NotAvailable>(iid, out); }

}  // namespace tdl
