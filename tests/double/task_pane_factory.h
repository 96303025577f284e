// Office 2007's custom task panes in the double: the factory that Office hands a COM add-in
// (ICTPFactory) and the panes it makes (_CustomTaskPane with _CustomTaskPaneEvents).
//
// A pane is real windows inside the Excel double's main window, in the dock of its position:
//
//   EXCEL2 (dock)
//     MsoCommandBar  <title>           the pane's outer window; top-level when floating
//       MsoWorkPane  <title>
//         NUIPane > NetUIHWND > NetUICtrlNotifySink > CMMOcxHost   (empty titles)
//           <the content control's window>
//
// CreateCTP creates the content control by ProgID (through the factory's creator) and sites it in
// the CMMOcxHost window with ATL's container (atl.dll's AtlAxAttachControl): the control gets a
// client site, is activated in place and draws into a window of its own below CMMOcxHost. A new
// pane is hidden, 200 x 300 pixels, docked on the right, unrestricted.
//
// VisibleStateChange and DockPositionStateChange go to the pane's connection point whenever the
// state changes, from code or as the user does it (UserCloses, UserDocks). Delete deactivates and
// releases the control, destroys the windows, and leaves the pane answering every member with a
// run-time error. When its add-in disconnects the factory deletes all its panes and retires.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/com_ptr.h"
#include "office_interfaces.h"
#include "tests/double/dual_dispatch.h"
#include "tests/double/excel_application.h"
#include "tests/double/excel_windows.h"

namespace tdl::office {

// Creates an ActiveX control or an add-in by ProgID; the default is CoCreateInstance of the
// ProgID's class (in process).
using ProgIdCreator = std::function<HRESULT(std::u16string_view prog_id, IUnknown** out)>;
HRESULT CreateByProgId(std::u16string_view prog_id, IUnknown** out);

class CustomTaskPane;

// The pane's connection point for _CustomTaskPaneEvents (also found as IDispatch's).
class PaneEventsPoint : public IConnectionPoint {
 public:
  explicit PaneEventsPoint(IConnectionPointContainer* container) : container_(container) {}
  PaneEventsPoint(const PaneEventsPoint&) = delete;
  PaneEventsPoint& operator=(const PaneEventsPoint&) = delete;

  size_t SinkCount() const { return sinks_.size(); }
  // Calls `id` on every sink with the pane as the one argument (on a copy of the sink list).
  void Fire(DISPID id, IDispatch* pane);
  void Clear() { sinks_.clear(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override;

 private:
  struct Sink {
    DWORD cookie;
    ComPtr<IDispatch> dispatch;
  };
  IConnectionPointContainer* container_;  // the pane, which holds this point as a member
  std::vector<Sink> sinks_;
  DWORD next_cookie_ = 1;
};

class CtpFactory : public DualDispatchable<CtpFactory, ICTPFactory> {
 public:
  CtpFactory(Shared<ExcelApplication> app, ExcelWindows& windows, ProgIdCreator creator = CreateByProgId);
  ~CtpFactory() override;
  static const std::vector<Member<CtpFactory>>& Members();
  std::u16string_view TypeName() const override { return u"ICTPFactory"; }

  HRESULT STDMETHODCALLTYPE CreateCTP(BSTR prog_id, BSTR title, VARIANT parent, _CustomTaskPane** out) override;

  // The panes made and not deleted, in creation order.
  const std::vector<Shared<CustomTaskPane>>& Panes() const { return panes_; }
  // Deletes every pane.
  void DeleteAll();
  // The add-in went: every pane is deleted, the factory lets go of the Application and from now on
  // CreateCTP fails (an add-in may keep the factory longer than Office does).
  void Retire();
  bool Retired() const { return !app_; }
  ExcelWindows& Windows() const { return windows_; }
  ExcelApplication& App() const { return *app_; }
  // A pane went by its own Delete.
  void Forget(CustomTaskPane* pane);

 protected:
  std::u16string ExceptionSource() const override { return u"Microsoft Office"; }

 private:
  VARIANT Create(const Arguments& args);

  Shared<ExcelApplication> app_;
  ExcelWindows& windows_;
  ProgIdCreator creator_;
  std::vector<Shared<CustomTaskPane>> panes_;
};

class CustomTaskPane : public DualDispatchable<CustomTaskPane, _CustomTaskPane>, public IConnectionPointContainer {
 public:
  // Builds the pane's windows (hidden); Site then puts the control into them.
  CustomTaskPane(CtpFactory& factory, std::u16string title);
  HRESULT Site(IUnknown* control);
  ~CustomTaskPane() override;
  static const std::vector<Member<CustomTaskPane>>& Members();
  std::u16string_view TypeName() const override { return u"CustomTaskPane"; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return DispatchObject::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return DispatchObject::Release(); }

  HRESULT STDMETHODCALLTYPE get_Title(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_Application(IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_Window(IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* out) override;
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_ContentControl(IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_Height(int* out) override;
  HRESULT STDMETHODCALLTYPE put_Height(int value) override;
  HRESULT STDMETHODCALLTYPE get_Width(int* out) override;
  HRESULT STDMETHODCALLTYPE put_Width(int value) override;
  HRESULT STDMETHODCALLTYPE get_DockPosition(MsoCTPDockPosition* out) override;
  HRESULT STDMETHODCALLTYPE put_DockPosition(MsoCTPDockPosition value) override;
  HRESULT STDMETHODCALLTYPE get_DockPositionRestrict(MsoCTPDockPositionRestrict* out) override;
  HRESULT STDMETHODCALLTYPE put_DockPositionRestrict(MsoCTPDockPositionRestrict value) override;
  HRESULT STDMETHODCALLTYPE Delete() override;

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

  // For tests: the state and the windows.
  bool Deleted() const { return bar_ == nullptr; }
  const std::u16string& Title() const { return title_; }
  bool IsVisible() const { return visible_; }
  MsoCTPDockPosition Dock() const { return dock_; }
  HWND Bar() const { return bar_; }
  HWND WorkPane() const { return work_pane_; }
  HWND OcxHost() const { return ocx_host_; }
  // The content control's own window (the first child of CMMOcxHost), or 0.
  HWND ControlWindow() const;
  size_t SinkCount() const { return events_.SinkCount(); }
  // What the user does with the mouse: closes the pane with its button, or drags it to a dock.
  void UserCloses();
  void UserDocks(MsoCTPDockPosition position);
  // Ends the pane as Delete does, without the factory's bookkeeping (the factory is going).
  void Destroy();

 protected:
  std::u16string ExceptionSource() const override { return u"Microsoft Office"; }

 private:
  void RequireAlive() const;
  void SetVisible(bool visible);
  void SetDock(MsoCTPDockPosition position);
  void Layout();
  VARIANT GetTitle(const Arguments&);
  VARIANT GetApplicationOf(const Arguments&);
  VARIANT GetWindow(const Arguments&);
  VARIANT GetVisible(const Arguments&);
  void PutVisible(const Arguments&, const VARIANT& value);
  VARIANT GetContentControl(const Arguments&);
  VARIANT GetHeight(const Arguments&);
  void PutHeight(const Arguments&, const VARIANT& value);
  VARIANT GetWidth(const Arguments&);
  void PutWidth(const Arguments&, const VARIANT& value);
  VARIANT GetDockPosition(const Arguments&);
  void PutDockPosition(const Arguments&, const VARIANT& value);
  VARIANT GetDockPositionRestrict(const Arguments&);
  void PutDockPositionRestrict(const Arguments&, const VARIANT& value);
  VARIANT CallDelete(const Arguments&);

  CtpFactory* factory_;  // cleared when the pane is deleted
  Shared<ExcelApplication> app_;
  ExcelWindows& windows_;
  std::u16string title_;
  bool visible_ = false;
  MsoCTPDockPosition dock_ = msoCTPDockPositionRight;
  MsoCTPDockPositionRestrict restrict_ = msoCTPDockPositionRestrictNone;
  int width_ = 200;
  int height_ = 300;
  HWND bar_ = nullptr;
  HWND work_pane_ = nullptr;
  HWND ocx_host_ = nullptr;
  ComPtr<IUnknown> control_;
  ComPtr<IUnknown> container_;  // ATL's site for the control
  PaneEventsPoint events_;
};

}  // namespace tdl::office
