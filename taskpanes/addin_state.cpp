/*
 * Keeps the task pane factory in one process-wide pointer and creates custom task panes with it.
 * SetTaskPaneFactory takes a reference on the new factory before it releases the old one, so
 * handing over the same factory again leaves its count unchanged. ReleaseAddInState clears the
 * factory and the stored Application together.
 */
#include "taskpanes/addin_state.h"

#include <string>

#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "windows/stored_application.h"

namespace tdl {
namespace {

// Plain data of the one UI thread; a raw pointer so that nothing runs at process exit.
ICTPFactory* g_factory = nullptr;

constexpr char16_t kClientProgId[] = u"Tandelo.KavTaskPaneClient";
constexpr int kNewPaneWidth = 244;

}  // namespace

ComPtr<ICTPFactory> TaskPaneFactory() { return ComPtr<ICTPFactory>(g_factory); }

void SetTaskPaneFactory(ICTPFactory* factory) {
  if (factory != nullptr) factory->AddRef();
  ICTPFactory* previous = std::exchange(g_factory, factory);
  if (previous != nullptr) previous->Release();
}

ComPtr<_CustomTaskPane> CreateCustomTaskPane(std::u16string_view title) {
  const ComPtr<ICTPFactory> factory = TaskPaneFactory();
  if (!factory) {
    throw ComError(E_FAIL, u"Office has not handed the task pane factory to the add-in "
                           u"Tandelo.KavTaskPaneCOM: custom task panes cannot be created.");
  }
  Bstr prog_id(kClientProgId);
  Bstr title_text(title);
  VARIANT no_parent;
  VariantInit(&no_parent);
  V_VT(&no_parent) = VT_ERROR;
  // A VT_ERROR Variant holding DISP_E_PARAMNOTFOUND is how automation marks an optional argument
  // as left out, so CreateCTP receives no parent window.
  V_ERROR(&no_parent) = DISP_E_PARAMNOTFOUND;
  ComPtr<_CustomTaskPane> pane;
  ThrowIfFailed(factory->CreateCTP(prog_id.Get(), title_text.Get(), no_parent, pane.Out()));
  if (!pane) throw ComFailure{E_POINTER};
  ThrowIfFailed(pane->put_Width(kNewPaneWidth));
  return pane;
}

void ReleaseAddInState() {
  SetTaskPaneFactory(nullptr);
  ClearStoredApplication();
}

}  // namespace tdl
