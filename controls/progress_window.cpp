/*
 * Implements TProgress by sending messages to the progress control. The range, step and position
 * are checked and recorded in the object, and sent to the window only when there is one. The
 * constructor decides once whether PBM_SETRANGE32 or the 16-bit PBM_SETRANGE is used, depending on
 * whether the newer common-controls initialisation succeeds. Without it, every range end and
 * position must lie in 0..65535.
 */
#include "controls/progress_window.h"

#include "frame/fault_guard.h"
#include "frame/plain_message_box.h"

namespace tdl {
namespace {

constexpr wchar_t kProgressClass[] = L"msctls_progress32";
constexpr int kWordMax = 65535;

// The 32-bit range needs the progress class of the newer common controls.
bool InitProgressClass(CommonControlsInit init) {
  INITCOMMONCONTROLSEX controls{};
  // 8 is the size of the two DWORD fields of INITCOMMONCONTROLSEX.
  controls.dwSize = 8;
  controls.dwICC = ICC_PROGRESS_CLASS;
  if (init(&controls)) return true;
  // The older initialisation still registers the class, but the bar then keeps to the 16-bit
  // range.
  InitCommonControls();
  return false;
}

}  // namespace

TProgress::TProgress(HWND parent, int left, int top, int width, int height, CommonControlsInit init_common_controls) {
  use_32bit_range_ = InitProgressClass(init_common_controls);
  handle_ = FindWindowExW(parent, nullptr, kProgressClass, nullptr);
  if (height == 0) height = GetSystemMetrics(SM_CYVSCROLL);
  if (handle_ == nullptr) {
    handle_ = CreateWindowExW(0, kProgressClass, L"Pr1", WS_CHILD | WS_VISIBLE, left, top, width, height, parent,
                              nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                              nullptr);
  }
  if (handle_ == nullptr) {
    tdl::ShowPlainMessageBox(nullptr, u"Loi khong tao duoc Object msctls_progress32", u"Loi tao Object", MB_OK);
    return;
  }
  // min_ is already 0, max_ 100 and step_ 10, so SetMin, SetMax and SetStep return at once. The
  // SendRange and PBM_SETSTEP below put these values into the window itself.
  SetMin(0);
  SetMax(100);
  SetStep(10);
  SendRange(min_, max_);
  SendMessageW(handle_, PBM_SETSTEP, static_cast<WPARAM>(step_), 0);
  SetPosition(0);
}

TProgress::~TProgress() {
  if (handle_ != nullptr) DestroyWindow(handle_);
}

int TProgress::Position() const {
  // Without a window, this is the position SetPosition recorded.
  return handle_ != nullptr ? static_cast<int>(SendMessageW(handle_, PBM_GETPOS, 0, 0)) : position_;
}

void TProgress::CheckWordRange(int value) const {
  if (!use_32bit_range_ && (value < 0 || value > kWordMax)) {
    throw ProgressRangeError("Value must be between 0 and 65535");
  }
}

void TProgress::SetRange(int min, int max) {
  if (max < min) throw ProgressRangeError("TProgress property out of range");
  CheckWordRange(min);
  CheckWordRange(max);
  if (min == min_ && max == max_) return;
  if (handle_ != nullptr) {
    SendRange(min, max);
    // Lowering the minimum also moves the position to it: changing 10..100 to 5..100 sets the
    // position to 5.
    if (min < min_) SendMessageW(handle_, PBM_SETPOS, static_cast<WPARAM>(min), 0);
  }
  min_ = min;
  max_ = max;
}

void TProgress::SendRange(int min, int max) const {
  if (handle_ == nullptr) return;
  if (use_32bit_range_) {
    SendMessageW(handle_, PBM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
  } else {
    SendMessageW(handle_, PBM_SETRANGE, 0, MAKELPARAM(min, max));
  }
}

void TProgress::SetPosition(int value) {
  CheckWordRange(value);
  if (handle_ != nullptr) {
    SendMessageW(handle_, PBM_SETPOS, static_cast<WPARAM>(value), 0);
  } else {
    position_ = value;
  }
}

void TProgress::SetStep(int value) {
  if (value == step_) return;
  step_ = value;
  if (handle_ != nullptr) SendMessageW(handle_, PBM_SETSTEP, static_cast<WPARAM>(value), 0);
}

void TProgress::SetBackColor(COLORREF color) {
  if (handle_ != nullptr) SendMessageW(handle_, CCM_SETBKCOLOR, 0, static_cast<LPARAM>(color));
}

void TProgress::SetBarColor(COLORREF color) {
  if (handle_ != nullptr) SendMessageW(handle_, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(color));
}

void TProgress::SetOrientation(int value) {
  if (handle_ != nullptr && value != orientation_) orientation_ = value;
}

}  // namespace tdl
