// Owners of what the customised dialogs take from the system for a while: a window hook, the
// saved window procedures of sub-classed dialogs, a window timer, and plain handles (fonts,
// brushes, icons) destroyed with their owner.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

namespace tdl {

// A handle freed by `Free` on destruction or replacement, unless released to a new owner.
template <typename Handle, auto Free>
class OwnedHandle {
 public:
  explicit OwnedHandle(Handle handle = nullptr) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Reset(); }

  Handle Get() const { return handle_; }
  Handle Release() { return std::exchange(handle_, nullptr); }
  void Reset(Handle handle = nullptr) {
    if (handle_ != nullptr && handle_ != handle) Free(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_;
};

using OwnedFont = OwnedHandle<HFONT, [](HFONT h) { DeleteObject(h); }>;
using OwnedBrush = OwnedHandle<HBRUSH, [](HBRUSH h) { DeleteObject(h); }>;
using OwnedIcon = OwnedHandle<HICON, [](HICON h) { DestroyIcon(h); }>;

// A window hook on one thread, removed on destruction.
class WindowsHook {
 public:
  WindowsHook() = default;
  WindowsHook(const WindowsHook&) = delete;
  WindowsHook& operator=(const WindowsHook&) = delete;
  ~WindowsHook() { Remove(); }

  // Installs the hook for the calling thread; false when the system refuses it.
  bool Install(int type, HOOKPROC procedure, HINSTANCE module) {
    Remove();
    hook_ = SetWindowsHookExW(type, procedure, module, GetCurrentThreadId());
    return hook_ != nullptr;
  }
  void Remove() {
    if (hook_ != nullptr) UnhookWindowsHookEx(std::exchange(hook_, nullptr));
  }
  bool Active() const { return hook_ != nullptr; }
  HHOOK Get() const { return hook_; }

 private:
  HHOOK hook_ = nullptr;
};

// A timer on a window, killed on destruction.
class WindowTimer {
 public:
  WindowTimer() = default;
  WindowTimer(const WindowTimer&) = delete;
  WindowTimer& operator=(const WindowTimer&) = delete;
  ~WindowTimer() { Kill(); }

  bool Start(HWND window, UINT_PTR id, UINT milliseconds) {
    Kill();
    if (SetTimer(window, id, milliseconds, nullptr) == 0) return false;
    window_ = window;
    id_ = id;
    running_ = true;
    return true;
  }
  void Kill() {
    if (running_) KillTimer(window_, id_);
    running_ = false;
  }
  bool Running() const { return running_; }
  UINT_PTR Id() const { return id_; }

 private:
  HWND window_ = nullptr;
  UINT_PTR id_ = 0;
  bool running_ = false;
};

// The windows sub-classed with one window procedure, each with the procedure it replaced. A
// window is given its own procedure back when it is destroyed, or when this owner goes.
class Subclassings {
 public:
  Subclassings() = default;
  Subclassings(const Subclassings&) = delete;
  Subclassings& operator=(const Subclassings&) = delete;
  ~Subclassings() {
    while (!windows_.empty()) Restore(windows_.back().first);
  }

  void Subclass(HWND window, WNDPROC procedure) {
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    if (previous != nullptr) windows_.emplace_back(window, previous);
  }
  // The procedure that `window` had before; the dialog procedure for a window not known here.
  WNDPROC Previous(HWND window) const {
    for (const auto& [known, previous] : windows_) {
      if (known == window) return previous;
    }
    return DefDlgProcW;
  }
  void Restore(HWND window) {
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
      if (it->first == window) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second));
        windows_.erase(it);
        return;
      }
    }
  }

 private:
  std::vector<std::pair<HWND, WNDPROC>> windows_;
};

}  // namespace tdl
