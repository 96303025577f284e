// Outgoing interfaces: one reusable connection point and the container and class-information
// pieces that an event source needs.
//
// ConnectionPoint holds no reference on its container (the container owns the point and detaches
// it when it goes away, after which the point answers E_UNEXPECTED for its container). Firing an
// event copies the sink list first, so a sink that connects or disconnects sinks, or releases the
// source, from inside the event does not disturb the loop.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <oleauto.h>

#include <vector>

#include "frame/com_object.h"
#include "frame/com_ptr.h"

namespace tdl {

class ConnectionPoint : public ComObject<ConnectionPoint, IConnectionPoint> {
 public:
  ConnectionPoint(IConnectionPointContainer* container, REFIID events);

  // The container is going away: no more sinks, no container to hand out.
  void Detach();
  bool HasSinks() const { return !sinks_.empty(); }
  // Calls `id` on every connected sink with `arguments` in the order of the event's parameters
  // (they are passed as DISPPARAMS wants them, last first). Failures inside a sink are ignored.
  void Fire(DISPID id, std::vector<VARIANTARG> arguments = {});
  // Fires a key event whose one argument is the character by reference (VBA's
  // `KeyAscii As Integer`); gives the character the handlers left (0 when one swallowed it).
  WPARAM FireKeyPress(DISPID id, WPARAM character);

  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

 private:
  struct Sink {
    DWORD cookie;
    ComPtr<IDispatch> dispatch;
  };
  IConnectionPointContainer* container_;  // not counted
  IID events_;
  std::vector<Sink> sinks_;
  DWORD next_cookie_ = 1;
};

// A snapshot enumerator over counted references: IEnumConnectionPoints or IEnumConnections.
template <typename Enum, typename Item>
class SnapshotEnumerator : public ComObject<SnapshotEnumerator<Enum, Item>, Enum> {
 public:
  explicit SnapshotEnumerator(std::vector<Item> items, size_t position = 0)
      : items_(std::move(items)), position_(position) {
    for (Item& item : items_) AddRefOf(item);
  }
  ~SnapshotEnumerator() override {
    for (Item& item : items_) ReleaseOf(item);
  }
  STDMETHODIMP Next(ULONG count, Item* out, ULONG* fetched) override {
    if (out == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
    ULONG n = 0;
    while (n < count && position_ < items_.size()) {
      out[n] = items_[position_++];
      AddRefOf(out[n++]);
    }
    if (fetched != nullptr) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) override {
    const size_t left = items_.size() - position_;
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    position_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(Enum** out) override {
    if (out == nullptr) return E_POINTER;
    *out = new SnapshotEnumerator(items_, position_);
    return S_OK;
  }

 private:
  static void AddRefOf(IConnectionPoint* point) { point->AddRef(); }
  static void ReleaseOf(IConnectionPoint* point) { point->Release(); }
  static void AddRefOf(CONNECTDATA& data) { data.pUnk->AddRef(); }
  static void ReleaseOf(CONNECTDATA& data) { data.pUnk->Release(); }

  std::vector<Item> items_;
  size_t position_;
};

using ConnectionPointsEnumerator = SnapshotEnumerator<IEnumConnectionPoints, IConnectionPoint*>;
using ConnectionsEnumerator = SnapshotEnumerator<IEnumConnections, CONNECTDATA>;

}  // namespace tdl
