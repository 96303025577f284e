/*
 * Lets a test see and answer the message boxes shown on its own thread. A CBT hook has no context
 * argument, so the constructor publishes the observer in a thread-local pointer and hooks only the
 * current thread. The hook passes each activated top-level "#32770" window to Observe. Observe
 * records the window once and, when auto-answer is on, posts the chosen button's command.
 * WindowText and ClassName are plain helpers that the dialog-driving code also uses.
 */
#include "tests/host/message_box_observer.h"

#include "frame/text.h"

namespace tdl::host {
namespace {

// The observer that this thread's hook reports to. A newer observer on the same thread takes it
// over, and destroying any observer sets it back to null.
thread_local MessageBoxObserver* t_observer = nullptr;

// The box is not on screen yet when it is activated; its controls' own styles tell what it shows.
bool HasVisibleStyle(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// LoadIconW with a null instance returns the system's shared icon handles, so comparing handles
// tells which standard icon the box shows. A hidden icon control or an empty one gives None, and
// any other icon gives Other.
BoxIcon IconOf(HWND dialog) {
  // Windows puts the icon in control 20, Wine in control 1088.
  HWND icon = GetDlgItem(dialog, 20);
  if (icon == nullptr) icon = GetDlgItem(dialog, 1088);
  if (icon == nullptr || !HasVisibleStyle(icon)) return BoxIcon::None;
  const auto shown = reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0));
  if (shown == nullptr) return BoxIcon::None;
  const std::pair<LPCWSTR, BoxIcon> known[] = {{IDI_INFORMATION, BoxIcon::Information},
                                               {IDI_WARNING, BoxIcon::Warning},
                                               {IDI_ERROR, BoxIcon::Error},
                                               {IDI_QUESTION, BoxIcon::Question}};
  for (const auto& [resource, kind] : known) {
    if (LoadIconW(nullptr, resource) == shown) return kind;
  }
  return BoxIcon::Other;
}

}  // namespace

// The buffer has one extra unit for the terminator, and the result is then cut to the count
// actually copied. An empty or invalid window gives an empty string, since a negative count is
// treated as 0.
std::u16string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int n = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<size_t>(n < 0 ? 0 : n));
  return text;
}

// A failed call copies 0 characters, so it gives an empty name rather than garbage.
std::u16string ClassName(HWND window) {
  wchar_t name[256] = {};
  const int n = GetClassNameW(window, name, 256);
  return std::u16string(AsUtf16(name), static_cast<size_t>(n));
}

MessageBoxObserver::MessageBoxObserver(int answer) : answer_(answer) {
  t_observer = this;
  hook_ = SetWindowsHookExW(WH_CBT, HookProc, nullptr, GetCurrentThreadId());
}

MessageBoxObserver::~MessageBoxObserver() {
  UnhookWindowsHookEx(hook_);
  t_observer = nullptr;
}

// For HCBT_ACTIVATE, wparam is the window being activated. GetParent returns the owner only for a
// top-level window, so the equality test skips child dialogs.
LRESULT CALLBACK MessageBoxObserver::HookProc(int code, WPARAM wparam, LPARAM lparam) {
  MessageBoxObserver* self = t_observer;
  if (code == HCBT_ACTIVATE && self != nullptr) {
    const auto window = reinterpret_cast<HWND>(wparam);
    if (ClassName(window) == u"#32770" && GetParent(window) == GetWindow(window, GW_OWNER)) self->Observe(window);
  }
  return CallNextHookEx(self != nullptr ? self->hook_ : nullptr, code, wparam, lparam);
}

// A box is activated again whenever it regains focus, so a window already in seen_ is ignored. A
// queued answer, if any, is used before the default answer, one per box in order. The click is
// posted rather than sent, so it is handled once the box's own modal loop is running.
void MessageBoxObserver::Observe(HWND dialog) {
  for (const ObservedBox& box : seen_) {
    if (box.window == dialog) return;  // activated again
  }
  ObservedBox box{dialog, GetWindow(dialog, GW_OWNER), WindowText(dialog), {}, IconOf(dialog), {}, 0};
  if (HWND text = GetDlgItem(dialog, 0xFFFF)) box.text = WindowText(text);
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassName(child) == u"Button" && HasVisibleStyle(child)) {
      box.buttons.push_back({GetDlgCtrlID(child), WindowText(child), IsWindowEnabled(child) != FALSE});
    }
  }
  if (auto_answer_) {
    box.answered_with = answer_;
    if (!queued_.empty()) {
      box.answered_with = queued_.front();
      queued_.pop_front();
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(box.answered_with, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, box.answered_with)));
  }
  seen_.push_back(std::move(box));
}

}  // namespace tdl::host
