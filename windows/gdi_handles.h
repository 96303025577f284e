// Owners of the graphics handles that the window utilities create or borrow.
#pragma once

#include <windows.h>

#include <utility>

#include "frame/unique.h"

namespace tdl {

// A GDI object (region, font, brush, ...) deleted on destruction unless released to a new owner.
template <typename Handle>
void DeleteGdiObject(Handle handle) {
  DeleteObject(handle);
}
template <typename Handle>
using GdiObject = Unique<Handle, DeleteGdiObject<Handle>>;

using RegionHandle = GdiObject<HRGN>;

// The device context of a window (the screen's for 0), released on destruction.
class WindowDeviceContext {
 public:
  explicit WindowDeviceContext(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDeviceContext(const WindowDeviceContext&) = delete;
  WindowDeviceContext& operator=(const WindowDeviceContext&) = delete;
  ~WindowDeviceContext() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }

  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace tdl
