#include "controls/timer_callback.h"

#include "frame/boundary.h"

namespace tdl {
namespace {
LONG g_callback = 0;
}  // namespace

void SetTimerCallback(LONG address) { g_callback = address; }
void ClearTimerCallback() { g_callback = 0; }
LONG TimerCallback() { return g_callback; }

void CallTimerCallback() {
  const LONG address = g_callback;
  if (address == 0) return;
  using Procedure = void(__stdcall*)();
  RunContained([&] { reinterpret_cast<Procedure>(static_cast<LONG_PTR>(address))(); });
}

}  // namespace tdl
