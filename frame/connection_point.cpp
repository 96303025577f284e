/*
 * Implements one connection point. Advise stores each sink's dispatch interface with a fresh
 * cookie, and Unadvise and EnumConnections work on that list. Fire calls every stored sink through
 * IDispatch::Invoke, and FireKeyPress builds on Fire to pass a character by reference and read
 * back what the handlers left. Once Detach runs, the list is empty and both Advise and
 * GetConnectionPointContainer answer E_UNEXPECTED.
 */
#include "frame/connection_point.h"

#include "frame/boundary.h"

namespace tdl {

ConnectionPoint::ConnectionPoint(IConnectionPointContainer* container, REFIID events)
    : container_(container), events_(events) {}

void ConnectionPoint::Detach() {
  container_ = nullptr;
  sinks_.clear();
}

void ConnectionPoint::Fire(DISPID id, std::vector<VARIANTARG> arguments) {
  // Keeps itself alive and works on a copy: a sink may disconnect, or release the source.
  const ComPtr<IConnectionPoint> self(this);
  const std::vector<Sink> sinks = sinks_;
  // DISPPARAMS wants the arguments last first, so a call with (a, b) passes b and then a. An empty
  // list passes a null array.
  std::vector<VARIANTARG> reversed(arguments.rbegin(), arguments.rend());
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  for (const Sink& sink : sinks) {
    RunContained([&] {
      EXCEPINFO exception{};
      // The sink's handler is the container's or the workbook's code, not the library's.
      CallForeign([&] {
        return sink.dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, &exception,
                                     nullptr);
      });
      // A sink may fill the exception strings, so they are freed after each call; freeing the ones
      // left null is harmless.
      SysFreeString(exception.bstrSource);
      SysFreeString(exception.bstrDescription);
      SysFreeString(exception.bstrHelpFile);
    });
  }
  // By-reference arguments point into the caller's storage; the copies here hold nothing to free.
  for (size_t i = 0; i < reversed.size(); ++i) arguments[arguments.size() - 1 - i] = reversed[i];
}

WPARAM ConnectionPoint::FireKeyPress(DISPID id, WPARAM character) {
  // The character is narrowed to 16 bits for the Integer argument. Reading it back through USHORT
  // keeps the result non-negative: a handler that sets -1 yields 65535, and one that sets 0 yields
  // 0.
  SHORT key = static_cast<SHORT>(character);
  VARIANTARG argument;
  VariantInit(&argument);
  V_VT(&argument) = VT_I2 | VT_BYREF;
  V_I2REF(&argument) = &key;
  Fire(id, {argument});
  return static_cast<WPARAM>(static_cast<USHORT>(key));
}

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (iid == nullptr) return E_POINTER;
  *iid = events_;
  return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (container == nullptr) return E_POINTER;
  *container = container_;
  // *container is set before this check, so after Detach the caller gets null along with
  // E_UNEXPECTED.
  if (container_ == nullptr) return E_UNEXPECTED;
  container_->AddRef();
  return S_OK;
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (cookie != nullptr) *cookie = 0;
  if (sink == nullptr || cookie == nullptr) return E_POINTER;
  if (container_ == nullptr) return E_UNEXPECTED;
  ComPtr<IDispatch> dispatch;
  // The sink is asked first for the event interface and then for plain IDispatch; either way Fire
  // only calls it through IDispatch. Cookies start at 1 and increase, so 0 never names a
  // connection.
  if (FAILED(sink->QueryInterface(events_, dispatch.OutVoid())) &&
      FAILED(sink->QueryInterface(IID_IDispatch, dispatch.OutVoid()))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  sinks_.push_back({next_cookie_, dispatch});
  *cookie = next_cookie_++;
  return S_OK;
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (it->cookie == cookie) {
      const Sink gone = *it;  // released after the list no longer holds it
      sinks_.erase(it);
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections == nullptr) return E_POINTER;
  std::vector<CONNECTDATA> data;
  // The enumerator takes its own reference on each sink, so the list may change while the
  // enumerator is in use.
  for (const Sink& sink : sinks_) data.push_back({sink.dispatch.Get(), sink.cookie});
  *connections = new ConnectionsEnumerator(std::move(data));
  return S_OK;
}

}  // namespace tdl
