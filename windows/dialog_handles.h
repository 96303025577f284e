// Owners of what the customised dialogs take from the system for a while: a window hook, a
// window timer, and handles the library made (fonts, brushes, icons), destroyed with their owner.
// A handle that a caller gave is never put in one of these: the caller keeps it.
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

inline void DeleteFontHandle(HFONT h) { DeleteObject(h); }
inline void DeleteBrushHandle(HBRUSH h) { DeleteObject(h); }
inline void DestroyIconHandle(HICON h) { DestroyIcon(h); }

using OwnedFont = OwnedHandle<HFONT, &DeleteFontHandle>;
using OwnedBrush = OwnedHandle<HBRUSH, &DeleteBrushHandle>;
using OwnedIcon = OwnedHandle<HICON, &DestroyIconHandle>;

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

}  // namespace tdl
