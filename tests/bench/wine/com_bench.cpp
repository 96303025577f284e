// Figures of the COM server on Wine: the achieved rate of the timers at a 10 ms interval, and the
// cost of one dual-interface property read through IDispatch::Invoke against a direct vtable call.
#include <windows.h>

#include <cstdio>

#include "tests/host/com_classes.h"
#include "tests/host/vba_host.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Each run resets this count before it starts; Tick is handed to the timer as a raw function
// address and adds one per call.
int g_ticks = 0;
void __stdcall Tick() { ++g_ticks; }

// Turns two counter readings into seconds, e.g. a difference of 30,000,000 counts at 10,000,000
// counts per second gives 3.0 s.
double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void ReportRate(const char* what, int ticks, double seconds) {
  // For example, 290 ticks in 3.0 s prints 96.7 ticks/s and a mean interval of 10.34 ms.
  std::printf("%-44s %7.1f ticks/s  mean interval %6.2f ms  (asked: 10 ms, 100 ticks/s)\n", what, ticks / seconds,
              1000.0 * seconds / ticks);
}

// Three runs of the same length, each bracketed by two counter readings. The first run takes its
// start reading before the timer is started, and the third run takes it after the timer is
// enabled. In all three runs the end reading comes after the timer is stopped.
void TimerRates() {
  constexpr DWORD kRun = 3000;
  g_ticks = 0;
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  ExportAs<LONG(__stdcall*)(LONG_PTR, LONG)>("RunTimer")(reinterpret_cast<LONG_PTR>(&Tick), 10);
  PumpMessages(kRun);
  ExportAs<void(__stdcall*)()>("StopTimer")();
  QueryPerformanceCounter(&end);
  ReportRate("RunTimer, 10 ms", g_ticks, Seconds(start, end));

  // One clsTimer object serves the last two runs. The callback run ends by disabling it, and the
  // event run enables that same object again.
  ComPtr<ITimer> timer = CreateFromOcx<ITimer>(CLSID_clsTimer);
  g_ticks = 0;
  QueryPerformanceCounter(&start);
  timer->GetTimerFunc(reinterpret_cast<LONG_PTR>(&Tick), 10);
  PumpMessages(kRun);
  timer->put_Enabled(VARIANT_FALSE);
  QueryPerformanceCounter(&end);
  ReportRate("clsTimer (GetTimerFunc callback), 10 ms", g_ticks, Seconds(start, end));

  EventSink sink(DIID_ITimerEvents);
  Connect(timer.Get(), DIID_ITimerEvents, &sink);
  timer->put_Enabled(VARIANT_TRUE);
  QueryPerformanceCounter(&start);
  PumpMessages(kRun);
  timer->put_Enabled(VARIANT_FALSE);
  QueryPerformanceCounter(&end);
  // The event run counts what the sink received rather than g_ticks.
  ReportRate("clsTimer (OnTimer event to a sink), 10 ms", sink.Count(201), Seconds(start, end));
}

// Nanoseconds per call of `call`, best of three rounds of `count` calls.
template <typename Call>
double NanosecondsPerCall(int count, Call&& call) {
  // The best time starts above any possible measurement, so the first round always replaces it.
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < count; ++i) call();
    QueryPerformanceCounter(&end);
    // For example, 100,000 calls in 0.005 s give 50 ns per call.
    const double ns = 1e9 * Seconds(start, end) / count;
    if (ns < best) best = ns;
  }
  return best;
}

// One property read three ways: `id` is a property that the control records (no window message)
// or one that asks the track bar window.
void PropertyCalls(const char* name, const wchar_t* wide_name, DISPID id, HRESULT (STDMETHODCALLTYPE ITrackBar::*getter)(LONG*)) {
  ComPtr<ITrackBar> bar = CreateFromOcx<ITrackBar>(CLSID_TrackBar);
  ComPtr<IDispatch> dispatch = bar.Query<IDispatch>();
  constexpr int kCount = 100000;
  // Each read value is stored in this volatile variable, so the compiler cannot drop the calls
  // being timed.
  volatile LONG sink = 0;
  LONG value = 0;
  const double vtable = NanosecondsPerCall(kCount, [&] {
    (bar.Get()->*getter)(&value);
    sink = value;
  });
  // A property get takes no arguments. The same result VARIANT is reused by both Invoke loops.
  DISPPARAMS none{};
  VARIANT result;
  VariantInit(&result);
  const double invoke = NanosecondsPerCall(kCount, [&] {
    dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    sink = V_I4(&result);
  });
  LPOLESTR member = const_cast<LPOLESTR>(wide_name);
  // This loop looks up the DISPID on every call, as late binding without a cached id does.
  const double by_name = NanosecondsPerCall(kCount, [&] {
    DISPID found = 0;
    dispatch->GetIDsOfNames(IID_NULL, &member, 1, 0, &found);
    dispatch->Invoke(found, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
    sink = V_I4(&result);
  });
  // Both ratios are relative to the vtable time, e.g. 20 ns through the vtable and 300 ns through
  // Invoke prints 15.0x.
  std::printf("%-12s vtable %8.0f ns   IDispatch::Invoke %8.0f ns (%.1fx)   by name %8.0f ns (%.1fx)\n", name, vtable,
              invoke, invoke / vtable, by_name, by_name / vtable);
}

}  // namespace

int main() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  TimerRates();
  PropertyCalls("Frequency", L"Frequency", 211, &ITrackBar::get_Frequency);
  PropertyCalls("Max", L"Max", 206, &ITrackBar::get_Max);
  CoUninitialize();
  return 0;
}
