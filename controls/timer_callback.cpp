#include "controls/timer_callback.h"

#include "frame/plain_message_box.h"
#include "frame/workbook_callback.h"

namespace tdl {
namespace {
LONG_PTR g_callback = 0;
}  // namespace

void SetTimerCallback(LONG_PTR address) { g_callback = address; }
void ClearTimerCallback() { g_callback = 0; }
LONG_PTR TimerCallback() { return g_callback; }

void CallTimerCallback() {
  const LONG_PTR address = g_callback;
  if (address == 0) return;
  if (CallWorkbookProcedure(reinterpret_cast<const void*>(address), {})) return;
  // A procedure that takes arguments unbalances the stack on every tick: it is not called again.
  if (g_callback == address) g_callback = 0;
  ShowPlainMessageBox(nullptr, u"Loi: thu tuc goi lai cua Timer phai la Sub khong tham so. Timer khong goi no nua.",
                      u"Loi Timer", MB_OK | MB_ICONERROR);
}

}  // namespace tdl
