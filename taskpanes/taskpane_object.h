// The pane object KavTaskPane (IKavTaskPane, events IKavTaskPaneEvents): one pane engine that the
// collection made, with its events. The engine keeps the pane object alive until the pane ends
// (removed, deleted); after that every member fails with an automation error and nothing of the
// ended engine is touched.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string_view>

#include "frame/com_ptr.h"
#include "type_library.h"

namespace tdl {

// A new pane object whose Parent is `parent` (not counted: the collection forgets itself with
// ForgetTaskPaneParent before it goes) at position `index`, with the collection's settings.
ComPtr<IKavTaskPane> CreateTaskPaneObject(IKavTaskPanes* parent, LONG index, bool resize_with_user_control);

// Opens the pane (the engine's opening) and connects the engine's events to the pane's own.
void OpenTaskPaneObject(IKavTaskPane* pane, const VARIANT& application, const VARIANT& user_control,
                        std::u16string_view name, bool auto_back_color, LONG dock_position);

// Ends the pane's engine (Office pane deleted or bar hidden, hosted window destroyed or given
// back); the pane object lets go of itself. A pane that is not one of the library's is left alone.
void EndTaskPaneObject(IKavTaskPane* pane) noexcept;

// The collection goes: the pane's Parent becomes Nothing.
void ForgetTaskPaneParent(IKavTaskPane* pane) noexcept;

// True when `object` is a pane object of this library.
bool IsTaskPaneObject(IUnknown* object);

}  // namespace tdl
