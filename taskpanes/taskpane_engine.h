// The task pane engine: one docked pane in an Office application window that shows a user
// control (a VBA UserForm, a window handle, or a window named "Class:Caption"). By Office major
// version: below 10 it does nothing; 10 and 11 use Office's single "Task Pane" command bar with a
// client form of the engine's own inside it; 12 and up use a custom task pane that the add-in's
// factory creates, with the client control that Office creates inside it. The engine sub-classes
// the pane's windows and the hosted window while a control is attached, and gives everything back
// when it ends. It listens to the custom task pane's events through its base.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <string>

#include "frame/com_handles.h"
#include "taskpanes/office_event_sink.h"
#include "type_library.h"
#include "windows/gdi_handles.h"

namespace tdl {

class TaskPaneEngine : public OfficeCustomTaskPaneEvents {
 public:
  TaskPaneEngine();
  ~TaskPaneEngine() override;

  // Opens the pane (see the class comment); the user control is accepted when it is given.
  void Open(const VARIANT& application, const VARIANT& user_control, std::u16string_view name, bool colour_flag,
            LONG dock_request);
  // Shows or hides the pane (failures swallowed); always true.
  bool ShowBar(bool show) noexcept;
  // Takes `value` as the user control: the hosted window, or 0 when the value is omitted or names
  // the control already hosted. A different control replaces (and destroys) the hosted one.
  HWND AcceptUserControl(const VARIANT& value, bool colour_flag);
  // Moves window `window` into the pane: docking, sizing, colours, hosting, hooks.
  void AttachWindow(const VARIANT& application, HWND window);
  // Takes the hosted window out: destroyed when `destroy`, else shown again.
  void RemoveUserControl(bool destroy);
  // Ends the engine: events disconnected, the control removed (destroyed unless
  // DestroyCtrlWhenRemove was cleared, or given back when `give_back`), the Office pane deleted or
  // the bar hidden, every Office reference released; then `on_end` runs. Idempotent.
  void End(bool give_back = false) noexcept;
  // Office is closing or disconnecting the add-in: every engine of the process ends, giving its
  // hosted window back.
  static void EndAll() noexcept;
  // Runs once when the engine has ended (the pane object lets go of itself). It may destroy the
  // engine.
  std::function<void()> on_end;
  // The window hooks are removed (GetUserForm2 before it reuses a pane).
  void RemoveHooks() noexcept;

  bool Ended() const { return ended_; }
  int Version() const { return version_; }
  const std::u16string& PaneName() const { return pane_name_; }
  const ComPtr<_CustomTaskPane>& OfficePane() const { return office_pane_; }
  const ComPtr<IKavTaskPaneClient>& Client() const { return client_; }
  IDispatch* Application() const;
  HWND PaneWindow() const { return pane_window_; }
  HWND ClientFormWindow() const { return client_form_window_; }
  HWND HostedWindow() const { return hosted_window_; }
  IDispatch* Bar() const;
  bool destroy_control_on_removal = true;
  bool resize_with_user_control = true;
  // Reads the owner collection's lpfnGetTypeName (a workbook function (control As Variant) ->
  // pointer to the control's type name, a pointer-sized address; 0 or negative for none) at the time a form is recoloured.
  // Unset for a pane without owner collection: its form's controls are never recoloured.
  std::function<LONG_PTR()> owner_type_name_function;

 private:
  void ReadVersion();
  HWND OwnClientForm();
  HWND PrepareUserForm(IDispatch* form);
  void RecolourControls(IDispatch* form);
  bool ControlKeepsItsColour(IDispatch* control);
  bool SameAsStored(const VARIANT& value) const;
  void InstallHooks();
  LONG DockPositionNow();
  void Resize(HWND window, LONG& width, LONG& height);
  void ApplyColours(HWND window);
  COLORREF PaneColour() const;
  void HandlePaneMessage(UINT message, WPARAM w, LPARAM l);

  static LRESULT CALLBACK PaneProcedure(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  static LRESULT CALLBACK PaneClientProcedure(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  static LRESULT CALLBACK HostedProcedure(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  ScopedVariant application_;
  int version_ = 0;
  std::u16string pane_name_;
  ScopedVariant bar_;
  LONG initial_bar_position_ = -1;
  LONG dock_request_ = -1;
  ComPtr<_CustomTaskPane> office_pane_;
  ComPtr<IKavTaskPaneClient> client_;
  ComPtr<IKavTaskPaneClient> own_client_form_;
  HWND pane_window_ = nullptr;
  HWND pane_client_window_ = nullptr;
  HWND client_form_window_ = nullptr;
  HWND client_panel_window_ = nullptr;
  HWND hosted_window_ = nullptr;
  ScopedVariant user_control_;
  std::u16string hosted_class_;
  bool colour_flag_ = false;
  LONG form_colour_ = 0;
  GdiObject<HBRUSH> background_brush_;
  GdiObject<HBRUSH> dialog_brush_;
  bool left_button_down_ = false;
  bool hooked_pane_ = false;
  bool hooked_pane_client_ = false;
  bool hooked_hosted_ = false;
  HWND hooked_hosted_window_ = nullptr;
  bool ended_ = false;
};

}  // namespace tdl
