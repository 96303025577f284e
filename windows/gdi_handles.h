// Owners of the graphics handles that the window utilities create or borrow.
#pragma once

#include <windows.h>

#include <utility>

namespace tdl {

// A GDI object (region, font, ...) deleted on destruction unless released to a new owner.
template <typename Handle>
class GdiObject {
 public:
  explicit GdiObject(Handle handle = nullptr) : handle_(handle) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() {
    if (handle_ != nullptr) DeleteObject(handle_);
  }

  Handle Get() const { return handle_; }
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_;
};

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
