/*
 * Listens to the outgoing dispatch interface of a COM source. Connect advises the source's
 * connection point with this object and keeps the point, cookie and source until Disconnect
 * unadvises them; the destructor also calls Disconnect. Invoke accepts only method calls, maps
 * each argument's declaration position to its rgvarg slot and passes the map to the derived
 * Dispatch. The task pane sink reads the pane from the first argument and runs the handler that
 * the DISPID selects.
 */
#include "taskpanes/office_event_sink.h"

#include <vector>

#include "frame/boundary.h"
#include "frame/fault_guard.h"
#include "taskpanes/export_failures.h"

namespace tdl {

void OfficeEventsBaseSink::Connect(IUnknown* source) {
  if (source == nullptr) throw ComError(E_POINTER, u"Unable to connect " + class_name_ + u".\rNo source.");
  // Disconnecting first lets Connect switch sources. The fields are written only after Advise
  // succeeds, so any failure leaves the sink unconnected.
  Disconnect();
  try {
    ComPtr<IConnectionPointContainer> container = ComPtr<IUnknown>(source).Query<IConnectionPointContainer>();
    if (!container) throw ComFailure{E_NOINTERFACE};
    ComPtr<IConnectionPoint> point;
    ThrowIfFailed(container->FindConnectionPoint(events_, point.Out()));
    if (!point) throw ComFailure{E_POINTER};
    DWORD cookie = 0;
    ThrowIfFailed(point->Advise(static_cast<IDispatch*>(this), &cookie));
    point_ = point;
    cookie_ = cookie;
    source_ = source;
  } catch (...) {
    // Every failure in the block, whether an HRESULT or any other exception, is rethrown as E_FAIL
    // with the text of the current failure.
    const std::u16string why = CurrentFailureText();
    throw ComError(E_FAIL, u"Unable to connect " + class_name_ + u".\r" + why);
  }
}

void OfficeEventsBaseSink::Disconnect() noexcept {
  if (!source_) return;
  // Unadvise works on copies, because the branches below clear or detach the fields themselves.
  ComPtr<IConnectionPoint> point = point_;
  const DWORD cookie = cookie_;
  bool unadvised = false;
  RunContained([&] { unadvised = SUCCEEDED(point->Unadvise(cookie)); });
  if (unadvised) {
    point_.Reset();
    source_.Reset();
  } else {
    // The source is beyond reach: the references are dropped without calls into it.
    point.Detach();
    point_.Detach();
    source_.Detach();
  }
  cookie_ = 0;
}

STDMETHODIMP OfficeEventsBaseSink::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // All three identities return the same IDispatch pointer without an AddRef, because the sink is
  // not reference counted.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, events_)) {
    *out = static_cast<IDispatch*>(this);
    return S_OK;
  }
  return E_NOINTERFACE;
}

STDMETHODIMP OfficeEventsBaseSink::GetTypeInfoCount(UINT* count) {
  if (count != nullptr) *count = 0;
  return E_NOTIMPL;
}

STDMETHODIMP OfficeEventsBaseSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP OfficeEventsBaseSink::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*,
                                          EXCEPINFO*, UINT*) {
  return HResultExport({&events_, u"Tandelo"}, [&]() -> HRESULT {
    if ((flags & DISPATCH_METHOD) == 0) {
      throw ComError(E_FAIL, class_name_ + u" only supports sinking of method calls!");
    }
    std::vector<UINT> map;
    const UINT count = params != nullptr ? params->cArgs : 0;
    map.resize(count);
    // rgvarg holds the arguments in reverse order, so positional argument i sits at count-1-i.
    // With three arguments the map starts as {2, 1, 0}.
    for (UINT i = 0; i < count; ++i) map[i] = count - 1 - i;
    if (params != nullptr) {
      for (UINT j = 0; j < params->cNamedArgs && params->rgdispidNamedArgs != nullptr; ++j) {
        const DISPID named = params->rgdispidNamedArgs[j];
        // Named argument j sits at rgvarg[j], and its DISPID is taken as its position. For
        // example, a first named argument with DISPID 0 turns {2, 1, 0} into {0, 1, 0}.
        if (named >= 0 && static_cast<UINT>(named) < count) map[static_cast<UINT>(named)] = j;
      }
    }
    return Dispatch(id, params, map);
  });
}

HRESULT OfficeCustomTaskPaneEvents::Dispatch(DISPID id, DISPPARAMS* params, std::span<const UINT> map) {
  if (id != 1 && id != 2) return DISP_E_MEMBERNOTFOUND;
  ComPtr<_CustomTaskPane> pane;
  if (!map.empty()) {
    const VARIANT& argument = params->rgvarg[map[0]];
    IUnknown* object = nullptr;
    // A plain or byref object variant is accepted. An empty variant gives a null pane, and any
    // other type fails with a type mismatch.
    if (V_VT(&argument) == VT_DISPATCH || V_VT(&argument) == VT_UNKNOWN) {
      object = V_UNKNOWN(&argument);
    } else if ((V_VT(&argument) == (VT_DISPATCH | VT_BYREF) || V_VT(&argument) == (VT_UNKNOWN | VT_BYREF)) &&
               V_UNKNOWNREF(&argument) != nullptr) {
      object = *V_UNKNOWNREF(&argument);
    } else if (V_VT(&argument) != VT_EMPTY) {
      throw ComFailure{DISP_E_TYPEMISMATCH};
    }
    if (object != nullptr) {
      ThrowIfFailed(object->QueryInterface(IID__CustomTaskPane, pane.OutVoid()));
    }
  }
  Handler& handler = id == 1 ? visible_state_change : dock_position_state_change;
  if (handler) {
    // A copy: the handler may reset itself (its pane ending) while it runs.
    Handler call = handler;
    call(*this, pane.Get());
  }
  return S_OK;
}

}  // namespace tdl
