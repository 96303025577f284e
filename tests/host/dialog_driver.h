// Drives the dialogs that code on the test's thread shows, the way a person would: a script runs
// on a worker thread while the test's thread sits in the dialog's modal loop; it finds each new
// dialog, reads its controls (texts, fonts, enabled states, positions), waits for what should
// happen (bounded waits only) and clicks. A watchdog on the test's thread ends every dialog still
// open when the time limit is reached, and the test fails; no test waits on a box for ever.
//
//   DialogDriver driver([&](DialogSession& session) {
//     DrivenDialog box = session.Next();
//     EXPECT_EQ(box.Text(IDOK), u"&Chấp nhận");
//     box.Click(IDOK);            // the last thing a script does with a box
//   });
//   const uint32_t pressed = VbaCall("MsgBoxW")...Scalar();
//   driver.Finish();              // before looking at what the call returned
//
// Screenshots: with TDL_SCREENSHOT_DIR set, DrivenDialog::Screenshot writes NAME.request there
// with the dialog's screen rectangle and waits (bounded) for NAME.png, which
// scripts/dialog-screenshots.sh takes of the virtual display.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/message_box_observer.h"
#include "tests/host/unmanaged_windows.h"
#include "tests/host/vba_host.h"

namespace tdl::host {

// Waits for `condition`, polling; false when `limit_ms` passed first.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD limit_ms = 10000) {
  const ULONGLONG end = GetTickCount64() + limit_ms;
  while (!condition()) {
    if (GetTickCount64() > end) return false;
    Sleep(2);
  }
  return true;
}

// One dialog of the test's thread, seen from the driver's worker.
class DrivenDialog {
 public:
  explicit DrivenDialog(HWND dialog = nullptr) : dialog_(dialog) {}

  HWND Handle() const { return dialog_; }
  explicit operator bool() const { return dialog_ != nullptr; }
  bool Open() const { return IsWindow(dialog_) != FALSE; }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  std::u16string Title() const { return WindowText(dialog_); }
  std::u16string Text(int id) const { return WindowText(Item(id)); }
  bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
  bool Visible(int id) const { return (GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
  HFONT Font(int id) const { return Font(Item(id)); }
  static HFONT Font(HWND control) { return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)); }
  static LOGFONTW FontOf(HFONT font) {
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    return description;
  }
  // A child window's rectangle in the dialog's client coordinates.
  RECT Rect(HWND child) const {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  RECT Rect(int id) const { return Rect(Item(id)); }
  RECT Client() const {
    RECT rect{};
    GetClientRect(dialog_, &rect);
    return rect;
  }
  RECT Window() const {
    RECT rect{};
    GetWindowRect(dialog_, &rect);
    return rect;
  }
  // The first child of the class (and title, when given).
  HWND Child(const wchar_t* class_name, const wchar_t* title = nullptr) const {
    return FindWindowExW(dialog_, nullptr, class_name, title);
  }
  // The visible buttons, in creation order.
  std::vector<HWND> Buttons() const {
    std::vector<HWND> buttons;
    for (HWND child = GetWindow(dialog_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      if (ClassName(child) == u"Button" && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0) {
        buttons.push_back(child);
      }
    }
    return buttons;
  }

  // Lets the dialog's thread finish what it is doing (a message sent across threads is handled
  // only when that thread is back in its message loop) and paint what is due.
  void Settle() const {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(dialog_, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &ignored);
    RedrawWindow(dialog_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SendMessageTimeoutW(dialog_, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &ignored);
  }

  // Waits for `condition` (bounded); reports a failure naming `what` when it does not come.
  bool Expect(const std::function<bool()>& condition, const char* what, DWORD limit_ms = 10000) const {
    if (WaitUntil(condition, limit_ms)) return true;
    ADD_FAILURE() << "dialog: timed out waiting for " << what;
    return false;
  }

  // Clicks a button as the mouse would.
  void Click(int id) const { PostMessageW(Item(id), BM_CLICK, 0, 0); }
  // Types into an edit control (replacing its text).
  void Type(HWND edit, std::u16string_view text) const {
    const std::u16string terminated(text);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
  }

  // With TDL_SCREENSHOT_DIR set: asks scripts/dialog-screenshots.sh for a picture of the dialog.
  void Screenshot(const char* name) const {
    const char* dir = std::getenv("TDL_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    Settle();
    const std::string base = std::string(dir) + "\\" + name;
    const RECT r = Window();
    const int margin = 12;
    const std::string request = base + ".request";
    const std::string picture = base + ".png";
    DeleteFileA(picture.c_str());
    if (FILE* f = std::fopen((request + ".part").c_str(), "w")) {
      std::fprintf(f, "%ld %ld %ld %ld\n", r.left - margin, r.top - margin, r.right - r.left + 2 * margin,
                   r.bottom - r.top + 2 * margin);
      std::fclose(f);
      MoveFileExA((request + ".part").c_str(), request.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    if (!WaitUntil([&] { return GetFileAttributesA(picture.c_str()) != INVALID_FILE_ATTRIBUTES; }, 15000)) {
      ADD_FAILURE() << "no screenshot came for " << name;
    }
  }

 private:
  HWND dialog_;
};

// Counts how often the test's thread found nothing else to do: a timer message is handed out
// only when no other message (painting included) is waiting.
class IdleCounter {
 public:
  IdleCounter() : timer_(SetTimer(nullptr, 0, 5, Count)) {}
  ~IdleCounter() { KillTimer(nullptr, timer_); }
  IdleCounter(const IdleCounter&) = delete;
  IdleCounter& operator=(const IdleCounter&) = delete;

  static unsigned long Now() { return count_; }
  // Waits until the thread has been idle twice more.
  static void WaitForIdle() {
    const unsigned long start = count_;
    WaitUntil([&] { return count_ >= start + 2; }, 5000);
  }

 private:
  static void CALLBACK Count(HWND, UINT, UINT_PTR, DWORD) { ++count_; }
  static inline std::atomic<unsigned long> count_{0};
  UINT_PTR timer_;
};

// What a driver's script is given: the dialogs as they come.
class DialogSession {
 public:
  explicit DialogSession(DWORD thread) : thread_(thread) {}

  // The next dialog that the test's thread shows, once visible and settled (its thread idle with
  // the dialog painted); an empty one (and a test failure) when none comes in time.
  DrivenDialog Next(DWORD limit_ms = 10000) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
          found = NewVisibleDialog();
          return found != nullptr;
        },
        limit_ms);
    if (found == nullptr) {
      ADD_FAILURE() << "dialog: none appeared";
      return DrivenDialog();
    }
    seen_.push_back(found);
    DrivenDialog dialog(found);
    IdleCounter::WaitForIdle();
    dialog.Settle();
    IdleCounter::WaitForIdle();
    return dialog;
  }

 private:
  struct Search {
    DialogSession* self;
    HWND found;
  };
  static BOOL CALLBACK Visit(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    if (ClassName(window) != u"#32770" || !IsWindowVisible(window)) return TRUE;
    for (HWND seen : search->self->seen_) {
      if (seen == window) return TRUE;
    }
    search->found = window;
    return FALSE;
  }
  HWND NewVisibleDialog() {
    Search search{this, nullptr};
    EnumThreadWindows(thread_, Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  DWORD thread_;
  std::vector<HWND> seen_;
};

class DialogDriver {
 public:
  using Script = std::function<void(DialogSession&)>;

  // Starts `script` on a worker and arms the watchdog for `limit_ms`.
  explicit DialogDriver(Script script, DWORD limit_ms = 30000) : thread_(GetCurrentThreadId()) {
    active_ = this;
    timed_out_ = false;
    watchdog_ = SetTimer(nullptr, 0, limit_ms, Watchdog);
    worker_ = std::thread([this, script = std::move(script)] {
      DialogSession session(thread_);
      script(session);
      done_ = true;
    });
  }
  ~DialogDriver() { Finish(); }
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // Waits for the script (pumping this thread's messages, bounded) and disarms the watchdog.
  void Finish() {
    if (!worker_.joinable()) return;
    const ULONGLONG end = GetTickCount64() + 60000;
    while (!done_ && GetTickCount64() < end) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      Sleep(2);
    }
    if (!done_) ADD_FAILURE() << "dialog driver: the script did not end";
    if (done_) {
      worker_.join();
    } else {
      worker_.detach();
    }
    KillTimer(nullptr, watchdog_);
    active_ = nullptr;
    if (timed_out_) ADD_FAILURE() << "dialog driver: a dialog was still open at the time limit and was closed";
  }

 private:
  static BOOL CALLBACK EndOne(HWND window, LPARAM) {
    if (ClassName(window) == u"#32770") EndDialog(window, 0);
    return TRUE;
  }
  static void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD) {
    if (active_ == nullptr) return;
    active_->timed_out_ = true;
    EnumThreadWindows(GetCurrentThreadId(), EndOne, 0);
  }

  static inline DialogDriver* active_ = nullptr;
  DWORD thread_;
  UINT_PTR watchdog_ = 0;
  IdleCounter idle_;
  std::atomic<bool> done_{false};
  std::atomic<bool> timed_out_{false};
  std::thread worker_;
};

}  // namespace tdl::host
