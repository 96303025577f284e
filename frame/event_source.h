// Objects with a dual interface and one outgoing dispatch interface: the connection point
// container with its one point, and IProvideClassInfo2 naming the class and its default source.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include "frame/connection_point.h"
#include "frame/dual_object.h"

namespace tdl {

template <typename Derived, typename Dual, typename Source, typename... More>
class EventSourceObject
    : public DualObject<Derived, Dual, IConnectionPointContainer, IProvideClassInfo2, More...> {
 public:
  // The container creates its single connection point once and keeps it until destruction.
  EventSourceObject() : point_(new ConnectionPoint(static_cast<IConnectionPointContainer*>(this), __uuidof(Source))) {}
  ~EventSourceObject() override {
    // Detach runs while point_ is still referenced by this object, and only then is that reference
    // released.
    point_->Detach();
    point_->Release();
  }

  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (points == nullptr) return E_POINTER;
    *points = new ConnectionPointsEnumerator({static_cast<IConnectionPoint*>(point_)});
    return S_OK;
  }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (point == nullptr) return E_POINTER;
    *point = nullptr;
    // Only the Source interface has a point; any other IID leaves *point null.
    if (!IsEqualIID(iid, __uuidof(Source))) return CONNECT_E_NOCONNECTION;
    *point = point_;
    // The caller gets a reference of its own, added here.
    point_->AddRef();
    return S_OK;
  }
  STDMETHODIMP GetClassInfo(ITypeInfo** info) override {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    // Class information comes from the library's own type library by the derived class's id, under
    // the boundary, so a failure becomes error information.
    return HResultExport(this->Where(), [&] { *info = OwnTypeInfo(Derived::kClassId).Detach(); });
  }
  STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override {
    if (guid == nullptr) return E_POINTER;
    // Only the default source kind is answered; any other kind zeroes the GUID.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
      *guid = GUID_NULL;
      return E_INVALIDARG;
    }
    *guid = __uuidof(Source);
    return S_OK;
  }

 protected:
  // Derived classes fire their events through this point.
  ConnectionPoint& Events() { return *point_; }

 private:
  ConnectionPoint* point_;
};

}  // namespace tdl
