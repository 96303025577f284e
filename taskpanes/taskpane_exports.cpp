// The plain task pane exports: a UserForm shown in a task pane without the COM classes. They drive
// pane engines without pane object or owner collection (no events, no control recolouring): the
// current export pane, and the named export panes that GetUserForm2 opens, newest first.
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "frame/com_handles.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "taskpanes/export_failures.h"
#include "taskpanes/taskpane_engine.h"
#include "windows/excel_finders.h"
#include "windows/object_argument.h"

namespace tdl {
namespace {

constexpr char16_t kExportPaneName[] = u"Task Pane";

struct ExportPanes {
  TaskPaneEngine* current = nullptr;
  // Engines of GetUserForm, which the release exports end only while they are current.
  std::list<std::unique_ptr<TaskPaneEngine>> unnamed;
  // The named export panes, newest first.
  std::list<std::unique_ptr<TaskPaneEngine>> named;
};

// Lives as long as the library and is never destroyed: at unload nothing ends the engines (their
// Office panes stay until Office closes).
ExportPanes& Panes() {
  static auto* panes = new ExportPanes();
  return *panes;
}

bool FlagOf(LONG slot) { return (slot & 0xFF) != 0; }

// The Office pane's title, or nothing for an engine without one (Office 2002 and 2003).
std::optional<std::u16string> TitleOf(const TaskPaneEngine& engine) {
  if (!engine.OfficePane()) return std::nullopt;
  BSTR title = nullptr;
  ThrowIfFailed(engine.OfficePane()->get_Title(&title));
  Bstr owned = Bstr::Adopt(title);
  return std::u16string(BstrView(owned.Get()));
}

TaskPaneEngine* FindNamed(std::u16string_view name) {
  for (auto& engine : Panes().named) {
    if (TitleOf(*engine) == std::u16string(name)) return engine.get();
  }
  return nullptr;
}

// Ends `engine` and forgets it wherever it is kept.
void EndEngine(TaskPaneEngine* engine) {
  ExportPanes& panes = Panes();
  if (panes.current == engine) panes.current = nullptr;
  engine->End();
  panes.named.remove_if([&](const auto& kept) { return kept.get() == engine; });
  panes.unnamed.remove_if([&](const auto& kept) { return kept.get() == engine; });
}

// Reads the Application's version, as the lookups do before they start.
void ReadApplicationVersion(const VARIANT& application) {
  const ComPtr<IDispatch> app = DispatchOf(application);
  ApplicationMajorVersion(app.Get());
}

}  // namespace

void GetUserForm(const VARIANT& application, const VARIANT& user_form, bool auto_back_color) {
  ExportPanes& panes = Panes();
  if (panes.current != nullptr) return;
  panes.unnamed.push_back(std::make_unique<TaskPaneEngine>());
  TaskPaneEngine* engine = panes.unnamed.back().get();
  panes.current = engine;
  try {
    engine->Open(application, user_form, kExportPaneName, auto_back_color, 0);
  } catch (...) {
    // A pane that failed to open is ended at once instead of staying half open.
    EndEngine(engine);
    throw;
  }
}

void GetUserForm2(const VARIANT& application, std::u16string_view name, const VARIANT& user_form,
                  bool auto_back_color) {
  ReadApplicationVersion(application);
  ExportPanes& panes = Panes();
  if (TaskPaneEngine* found = FindNamed(name)) {
    panes.current = found;
    found->RemoveHooks();
    found->AcceptUserControl(user_form, auto_back_color);
    return;
  }
  auto engine = std::make_unique<TaskPaneEngine>();
  TaskPaneEngine* raw = engine.get();
  panes.current = raw;
  try {
    raw->Open(application, user_form, name, auto_back_color, 0);
  } catch (...) {
    panes.current = nullptr;
    raw->End();
    throw;
  }
  panes.named.push_front(std::move(engine));
}

}  // namespace tdl

using tdl::ReportedProcedure;

// Declare Sub GetUserForm Lib "Tandelo.ocx" (ByVal App As Variant, ByVal UserForm As Variant,
//                                            ByVal AutoBackColor As Boolean)
TDL_EXPORT(void, GetUserForm, (VARIANT application, VARIANT user_form, LONG auto_back_color)) {
  ReportedProcedure([&] { tdl::GetUserForm(application, user_form, tdl::FlagOf(auto_back_color)); });
}

// Declare Sub GetUserForm2 Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Name As Variant,
//                                             ByVal UserForm As Variant, ByVal AutoBackColor As Boolean)
TDL_EXPORT(void, GetUserForm2, (VARIANT application, VARIANT name, VARIANT user_form, LONG auto_back_color)) {
  ReportedProcedure([&] {
    tdl::ArgCopy name_copy(name);
    tdl::GetUserForm2(application, name_copy.Text(), user_form, tdl::FlagOf(auto_back_color));
  });
}

// Declare Sub GetHwndControl Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Hwnd As Long)
TDL_EXPORT(void, GetHwndControl, (VARIANT application, HWND window)) {
  ReportedProcedure([&] {
    if (tdl::TaskPaneEngine* engine = tdl::Panes().current) {
      engine->AttachWindow(application, window);
    }
  });
}

// Declare Function FindTaskPane Lib "Tandelo.ocx" (Pane As Office.CustomTaskPane, ByVal App As Variant,
//                                                ByVal Name As Variant) As Boolean
TDL_EXPORT(LONG, FindTaskPane, (_CustomTaskPane** out, VARIANT application, VARIANT name)) {
  return tdl::ReportedExport<LONG>(0, [&]() -> LONG {
    if (out == nullptr) return 0;
    tdl::ReadApplicationVersion(application);
    tdl::ArgCopy name_copy(name);
    const std::u16string wanted = name_copy.Text();
    if (wanted.empty()) {
      // The add-in's own task pane, which this design never has.
      if (*out != nullptr) std::exchange(*out, nullptr)->Release();
      return 0;
    }
    for (auto& engine : tdl::Panes().named) {
      if (tdl::TitleOf(*engine) == wanted) {
        _CustomTaskPane* pane = engine->OfficePane().Get();
        pane->AddRef();
        _CustomTaskPane* previous = std::exchange(*out, pane);
        if (previous != nullptr) previous->Release();
        break;
      }
    }
    return *out != nullptr ? 1 : 0;
  });
}

// Declare Sub ReleaseTaskPane Lib "Tandelo.ocx" ()
TDL_EXPORT(void, ReleaseTaskPane, ()) {
  ReportedProcedure([] {
    if (tdl::TaskPaneEngine* engine = tdl::Panes().current) tdl::EndEngine(engine);
  });
}

// Declare Sub ReleaseTaskPanes Lib "Tandelo.ocx" ()
TDL_EXPORT(void, ReleaseTaskPanes, ()) {
  ReportedProcedure([] {
    tdl::ExportPanes& panes = tdl::Panes();
    while (!panes.named.empty()) {
      std::unique_ptr<tdl::TaskPaneEngine> engine = std::move(panes.named.front());
      panes.named.pop_front();
      if (panes.current == engine.get()) panes.current = nullptr;
      engine->End();
    }
  });
}
