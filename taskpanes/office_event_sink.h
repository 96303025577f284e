// The listener for the events of an Office custom task pane (_CustomTaskPaneEvents): a minimal
// IDispatch for one outgoing interface that manages its connection-point link, and the derived
// sink that decodes VisibleStateChange (DISPID 1) and DockPositionStateChange (DISPID 2) into two
// handlers. The sink is not reference counted: its owner keeps it alive while it is connected, and
// destroying it disconnects it.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <functional>
#include <span>
#include <string>

#include "frame/com_ptr.h"
#include "type_library.h"

namespace tdl {

class OfficeEventsBaseSink : public IDispatch {
 public:
  OfficeEventsBaseSink(const IID& events, std::u16string class_name)
      : events_(events), class_name_(std::move(class_name)) {}
  OfficeEventsBaseSink(const OfficeEventsBaseSink&) = delete;
  OfficeEventsBaseSink& operator=(const OfficeEventsBaseSink&) = delete;
  virtual ~OfficeEventsBaseSink() { Disconnect(); }

  // Listens to `source` (disconnecting first). Throws ComError "Unable to connect <class>.\r<why>"
  // and stays unconnected when the source has no such connection point or refuses the advise.
  void Connect(IUnknown* source);
  // Stops listening; never fails.
  void Disconnect() noexcept;
  bool Connected() const { return static_cast<bool>(source_); }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argument_error) override;

 protected:
  // The derived sink's dispatcher: `map[i]` is the index in params->rgvarg of argument i in
  // declaration order.
  virtual HRESULT Dispatch(DISPID id, DISPPARAMS* params, std::span<const UINT> map) = 0;
  const std::u16string& ClassName() const { return class_name_; }

 private:
  IID events_;
  std::u16string class_name_;
  ComPtr<IUnknown> source_;
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

class OfficeCustomTaskPaneEvents : public OfficeEventsBaseSink {
 public:
  using Handler = std::function<void(OfficeCustomTaskPaneEvents& sender, _CustomTaskPane* pane)>;
  OfficeCustomTaskPaneEvents() : OfficeEventsBaseSink(DIID__CustomTaskPaneEvents, u"TOfficeCustomTaskPaneEvents") {}

  Handler visible_state_change;
  Handler dock_position_state_change;

 protected:
  HRESULT Dispatch(DISPID id, DISPPARAMS* params, std::span<const UINT> map) override;
};

}  // namespace tdl
