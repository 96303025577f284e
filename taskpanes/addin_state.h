// The library-wide state of the Office add-in: the task pane factory that Office hands over, and
// the creation of custom task panes with it. (The stored Application is windows/stored_application.)
// The ribbon object and the add-in's own task pane are never received: GetIRibbonUI and
// GetTaskPane always give none.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string_view>

#include "frame/com_ptr.h"
#include "type_library.h"

namespace tdl {

// The factory Office handed over last, or none.
ComPtr<ICTPFactory> TaskPaneFactory();
void SetTaskPaneFactory(ICTPFactory* factory);

// A custom task pane titled `title` that hosts a new client control ("Tandelo.KavTaskPaneClient")
// in Office's active window, 244 pixels wide. Throws ComError when there is no factory yet, and
// the failure of the factory or of setting the width.
ComPtr<_CustomTaskPane> CreateCustomTaskPane(std::u16string_view title);

// Releases the factory and the stored Application (library unload, tests).
void ReleaseAddInState();

}  // namespace tdl
