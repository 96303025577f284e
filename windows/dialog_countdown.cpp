/*
 * Gathers the helpers a customised dialog's countdown uses. They read the disabled-button IDs from
 * a Variant, disable and enable controls, pick timer IDs and show the remaining count. They also
 * press a button through posted mouse messages and build the texts for a wrong tick callback or a
 * missing button.
 */
#include "windows/dialog_countdown.h"

#include <random>

#include "frame/boundary.h"
#include "frame/plain_message_box.h"
#include "frame/fault_guard.h"
#include "frame/safe_array_lock.h"
#include "vietnamese/core/conversions.h"
#include "windows/core/input_coding.h"

namespace tdl {
namespace {

bool IsInteger(const VARIANT& v) { return V_VT(&v) == VT_I2 || V_VT(&v) == VT_I4; }
// Only VT_I2 and VT_I4 count as integers; other numeric Variant types are ignored.
int IntegerOf(const VARIANT& v) { return V_VT(&v) == VT_I2 ? V_I2(&v) : static_cast<int>(V_I4(&v)); }

// The elements of a Variant array, read while it is locked (unlocked on every path, a fault in
// reading included).
std::vector<int> NamedInArray(SAFEARRAY* array) {
  std::vector<int> named;
  if (array == nullptr || SafeArrayGetDim(array) == 0) return named;
  const SafeArrayLock lock(array);
  if (!lock.locked()) return named;
  unsigned long count = 1;
  // The element count is the product of every dimension's length, and all elements are read as
  // VARIANTs in memory order.
  for (UINT d = 0; d < SafeArrayGetDim(array); ++d) count *= array->rgsabound[d].cElements;
  const auto* elements = static_cast<const VARIANT*>(array->pvData);
  // A fault while reading drops every ID read so far, so the result is no IDs at all.
  if (!RunContained([&] {
        for (unsigned long i = 0; i < count; ++i) {
          if (IsInteger(elements[i]) && IntegerOf(elements[i]) != 0) named.push_back(IntegerOf(elements[i]));
        }
      })) {
    named.clear();
  }
  return named;
}

}  // namespace

std::vector<int> NamedControls(const VARIANT& disabled_buttons) {
  if (IsInteger(disabled_buttons)) {
    // An ID of 0 names no control and gives an empty list, just as zero elements of an array are
    // skipped.
    if (IntegerOf(disabled_buttons) == 0) return {};
    return {IntegerOf(disabled_buttons)};
  }
  if (V_VT(&disabled_buttons) == (VT_ARRAY | VT_VARIANT)) return NamedInArray(V_ARRAY(&disabled_buttons));
  return {};
}

void DisableControls(HWND dialog, const std::vector<int>& controls) {
  for (int id : controls) {
    HWND control = GetDlgItem(dialog, id);
    // Only controls that are enabled are disabled.
    if (control != nullptr && IsWindowEnabled(control)) EnableWindow(control, FALSE);
  }
}

void EnableControls(HWND dialog, const std::vector<int>& controls) {
  for (int id : controls) {
    // Every named control that exists is enabled, including one that was already disabled before
    // the countdown.
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, TRUE);
  }
}

UINT_PTR RandomTimerId() {
  // Seeded once per process from GetTickCount.
  static std::minstd_rand generator(GetTickCount());
  return std::uniform_int_distribution<UINT_PTR>(0, 65535)(generator);
}

void ShowRemaining(HWND dialog, LONG control, LONG remaining) {
  if (control == 0) return;
  // The count is written in plain decimal, negative values included.
  SetDlgItemTextW(dialog, control, std::to_wstring(remaining).c_str());
}

void ReportWrongTickCallback(HWND dialog) {
  ShowPlainMessageBox(dialog, u"Loi: thu tuc OnTick phai la Sub (ByVal 5 tham so Long). Dem nguoc da dung lai.",
                      u"Loi OnTick", MB_OK | MB_ICONERROR);
}

bool PressButton(HWND dialog, LONG id) {
  HWND button = GetDlgItem(dialog, id);
  if (button == nullptr) return false;
  // Focus comes first, then a posted down and up click, so the press is handled after the current
  // message returns.
  SetFocus(button);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  PostMessageW(button, WM_LBUTTONUP, 0, 0);
  return true;
}

// MissingButtonMessage gives TCVN3 text, which is converted to Unicode here for display.
std::u16string MissingButtonText(LONG id) { return Tcvn3ToUnicodeText(MissingButtonMessage(static_cast<int>(id))); }

}  // namespace tdl
