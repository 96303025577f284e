// RunTimer and StopTimer: a timer without any control, on a hidden utility window of the library,
// that calls the procedure in the timer callback slot.
#include <windows.h>

#include "controls/timer_callback.h"
#include "frame/boundary.h"
#include "frame/plain_message_box.h"
#include "frame/export.h"
#include "frame/module_state.h"
#include "vietnamese/core/conversions.h"
#include "vietnamese/core/tcvn3_literal.h"

namespace tdl {
namespace {

constexpr UINT_PTR kRunTimerId = 2;
constexpr auto kBadWindowText = Tcvn3Literal(u"Tham số thứ nhất \"Hwnd\" không đúng?");
constexpr auto kBadWindowTitle = Tcvn3Literal(u"Lỗi Hwnd");

HWND g_timer_window = nullptr;

void CALLBACK OnRunTimer(HWND, UINT, UINT_PTR, DWORD) { ProcedureExport([] { CallTimerCallback(); }); }

HWND CreateUtilityWindow() {
  return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, LibraryInstance(), nullptr);
}

}  // namespace
}  // namespace tdl

using namespace tdl;

// A second RunTimer while one runs restarts the one timer on the same window with the new
// interval: no second window or timer is left running after StopTimer.
TDL_EXPORT(LONG, RunTimer, (LONG_PTR procedure, LONG interval)) {
  return ScalarExport<LONG>(0, [&]() -> LONG {
    if (g_timer_window == nullptr || !IsWindow(g_timer_window)) g_timer_window = CreateUtilityWindow();
    if (!IsWindow(g_timer_window)) {
      g_timer_window = nullptr;
      const std::u16string text = Tcvn3ToUnicodeText(kBadWindowText.view());
      const std::u16string title = Tcvn3ToUnicodeText(kBadWindowTitle.view());
      ShowPlainMessageBox(nullptr, text, title, MB_ICONERROR);
      return 0;
    }
    SetTimerCallback(procedure);
    return static_cast<LONG>(SetTimer(g_timer_window, kRunTimerId, static_cast<UINT>(interval), OnRunTimer));
  });
}

TDL_EXPORT(void, StopTimer, ()) {
  ProcedureExport([] {
    ClearTimerCallback();
    if (g_timer_window != nullptr) {
      const HWND window = std::exchange(g_timer_window, nullptr);
      KillTimer(window, kRunTimerId);
      DestroyWindow(window);
    }
  });
}
