// SaveFontSys, ChangeFont and RestoreFontSys on the test prefix's real system metrics and
// registry. Every test puts the prefix's fonts and the saved-fonts key back as they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/host/vba_host.h"

namespace {

using namespace tdl::host;

// The key, under HKEY_CURRENT_USER, where SaveFontSys keeps the faces. SetUp and TearDown put its
// earlier contents back.
constexpr wchar_t kSavedFontsKey[] = L"Software\\Corvane\\SysFont";
// 500 bytes is NONCLIENTMETRICSW without its last field, iPaddedBorderWidth. Reads and writes use
// the same size, so both calls agree on the layout.
constexpr UINT kMetricsSize = 500;
// WM_WININICHANGE carries the SPI action in wParam; 42 equals SPI_SETNONCLIENTMETRICS, so this
// counts notices of a metrics change.
constexpr WPARAM kSetNonClientMetrics = 42;
// The value names that the tests read back; they match the NONCLIENTMETRICSW field names.
const wchar_t* const kSavedValues[] = {L"lfCaptionFont", L"lfSmCaptionFont", L"lfMenuFont", L"lfMessageFont",
                                       L"lfStatusFont"};

// If the read fails, the zeroed structure comes back with only its size set.
NONCLIENTMETRICSW Metrics() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = kMetricsSize;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kMetricsSize, &metrics, 0);
  return metrics;
}

// Flags 0 mean the change is neither written to the profile nor broadcast, so the test's own
// writes send no WM_WININICHANGE.
void SetMetrics(NONCLIENTMETRICSW metrics) {
  metrics.cbSize = kMetricsSize;
  SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, kMetricsSize, &metrics, 0);
}

std::wstring Face(const LOGFONTW& font) { return font.lfFaceName; }

// The saved faces by value name; nothing when the key is not there.
std::optional<std::map<std::wstring, std::wstring>> SavedFaces() {
  HKEY key = nullptr;
  // A missing key gives nullopt, which differs from a key with no values (an empty map), so
  // TearDown can tell the two cases apart.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSavedFontsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  std::map<std::wstring, std::wstring> faces;
  for (const wchar_t* name : kSavedValues) {
    wchar_t face[64] = {};
    // One wide character is held back so a terminating zero always remains, even when a value
    // fills the buffer.
    DWORD size = sizeof face - sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(face), &size) == ERROR_SUCCESS) {
      // Values that cannot be read are left out of the map.
      faces[name] = face;
    }
  }
  RegCloseKey(key);
  return faces;
}

void WriteSavedFaces(const std::map<std::wstring, std::wstring>& faces) {
  HKEY key = nullptr;
  // Creates the key if it is missing. Each size includes the terminating zero.
  RegCreateKeyExW(HKEY_CURRENT_USER, kSavedFontsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  for (const auto& [name, face] : faces) {
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(face.c_str()),
                   static_cast<DWORD>((face.size() + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(key);
}

// A window that counts the WM_WININICHANGE messages it receives, by wParam. As a message-only
// window it is left out of broadcasts: only what is sent to it directly arrives.
class SettingsListener {
 public:
  // With top_level false, the window is created under HWND_MESSAGE as a message-only window.
  explicit SettingsListener(bool top_level) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TandeloSettingsListener";
    // Later listeners register the same class again; that registration fails, but the class
    // already exists.
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, L"TandeloSettingsListener", L"", WS_POPUP, 0, 0, 10, 10,
                              top_level ? nullptr : HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The pointer is set only after creation, so messages sent during CreateWindowExW find none
    // and are not counted.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~SettingsListener() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }
  // Answers zero for an action never received, without adding it to the map.
  int Count(WPARAM action) const { return received_.count(action) ? received_.at(action) : 0; }
  int Total() const {
    int total = 0;
    for (const auto& [action, count] : received_) total += count;
    return total;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_WININICHANGE) {
      if (auto* self = reinterpret_cast<SettingsListener*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        ++self->received_[wparam];
      }
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  HWND window_;
  std::map<WPARAM, int> received_;
};


// previous receives a pointer to the caption face that was in place before the change.
int32_t ChangeFont(const wchar_t* face, const wchar_t** previous, HWND window) {
  return static_cast<int32_t>(
      VbaCall("ChangeFont").Pointer(face).Pointer(previous).Handle(window).Scalar());
}
int32_t SaveFontSys() { return static_cast<int32_t>(VbaCall("SaveFontSys").Long(0).Scalar()); }
int32_t RestoreFontSys(HWND window) {
  return static_cast<int32_t>(VbaCall("RestoreFontSys").Handle(window).Scalar());
}

class SystemFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The metrics and the saved key are read before anything changes, so TearDown can restore
    // both.
    original_ = Metrics();
    saved_before_ = SavedFaces();
    // Every test starts with no saved key.
    RegDeleteKeyW(HKEY_CURRENT_USER, kSavedFontsKey);
    // Give the four changed fonts and the status font distinct faces to tell them apart.
    NONCLIENTMETRICSW start = original_;
    wcscpy(start.lfCaptionFont.lfFaceName, L"Tahoma");
    wcscpy(start.lfSmCaptionFont.lfFaceName, L"Tahoma");
    wcscpy(start.lfMenuFont.lfFaceName, L"MS Shell Dlg");
    wcscpy(start.lfMessageFont.lfFaceName, L"Tahoma");
    wcscpy(start.lfStatusFont.lfFaceName, L"Tahoma");
    // Set to 20 so that ChangeFont's caption height of 18 is visible.
    start.iCaptionHeight = 20;
    SetMetrics(start);
  }
  void TearDown() override {
    SetMetrics(original_);
    RegDeleteKeyW(HKEY_CURRENT_USER, kSavedFontsKey);
    // Only the listed values that existed before are written back.
    if (saved_before_) WriteSavedFaces(*saved_before_);
    const NONCLIENTMETRICSW now = Metrics();
    EXPECT_EQ(Face(now.lfCaptionFont), Face(original_.lfCaptionFont)) << "the prefix's fonts are back";
  }

  NONCLIENTMETRICSW original_{};
  std::optional<std::map<std::wstring, std::wstring>> saved_before_;
};

TEST_F(SystemFontsTest, ChangeFontGivesCaptionMessageMenuAndSmallCaptionTheFaceAndTellsTheWindow) {
  SettingsListener listener(false);
  const wchar_t* previous = nullptr;
  EXPECT_NE(ChangeFont(L".VnTime", &previous, listener.Handle()), 0);
  ASSERT_NE(previous, nullptr);
  EXPECT_STREQ(previous, L"Tahoma");
  const NONCLIENTMETRICSW now = Metrics();
  EXPECT_EQ(Face(now.lfCaptionFont), L".VnTime");
  EXPECT_EQ(Face(now.lfMessageFont), L".VnTime");
  EXPECT_EQ(Face(now.lfMenuFont), L".VnTime");
  EXPECT_EQ(Face(now.lfSmCaptionFont), L".VnTime");
  EXPECT_EQ(Face(now.lfStatusFont), L"Tahoma");
  // ChangeFont sets 18 in place of the 20 from SetUp.
  EXPECT_EQ(now.iCaptionHeight, 18);
  // One notice, sent straight to the listener, because a message-only window is outside
  // broadcasts.
  EXPECT_EQ(listener.Count(kSetNonClientMetrics), 1);
  EXPECT_EQ(listener.Total(), 1);
}

TEST_F(SystemFontsTest, ChangeFontWithTheFaceAllFourHaveChangesAndSendsNothing) {
  // With the menu font made Tahoma, all four fonts that ChangeFont touches already have the face.
  NONCLIENTMETRICSW same = Metrics();
  wcscpy(same.lfMenuFont.lfFaceName, L"Tahoma");
  SetMetrics(same);
  SettingsListener listener(false);
  const wchar_t* previous = nullptr;
  EXPECT_NE(ChangeFont(L"Tahoma", &previous, listener.Handle()), 0) << "the result of reading the metrics";
  EXPECT_STREQ(previous, L"Tahoma");
  // Nothing was written and nothing was sent.
  EXPECT_EQ(Metrics().iCaptionHeight, 20);
  EXPECT_EQ(listener.Total(), 0);
}

TEST_F(SystemFontsTest, FaceNamesAreComparedWithTheirCase) {
  SettingsListener listener(false);
  const wchar_t* previous = nullptr;
  ChangeFont(L"tahoma", &previous, listener.Handle());
  EXPECT_EQ(Face(Metrics().lfCaptionFont), L"tahoma");
  // Tahoma and tahoma count as different faces, so the change is made and announced.
  EXPECT_EQ(listener.Total(), 1);
}

TEST_F(SystemFontsTest, AFaceLongerThanTheFontRecordHoldsIsCutTo31Characters) {
  SettingsListener listener(false);
  const std::wstring longer(40, L'x');
  const wchar_t* previous = nullptr;
  ChangeFont(longer.c_str(), &previous, listener.Handle());
  // lfFaceName holds 32 characters including the terminator, so 40 x's become 31.
  EXPECT_EQ(Face(Metrics().lfCaptionFont), std::wstring(31, L'x'));
}

TEST_F(SystemFontsTest, TheOldCaptionFaceSurvivesTheCall) {
  SettingsListener listener(false);
  const wchar_t* first = nullptr;
  ChangeFont(L"Arial", &first, listener.Handle());
  EXPECT_STREQ(first, L"Tahoma");
  ChangeFont(nullptr, &first, listener.Handle());  // fails before anything: the text stays
  EXPECT_STREQ(first, L"Tahoma");
  // A null place for the old face is accepted, and the change is still made.
  EXPECT_NE(ChangeFont(L"Courier New", nullptr, listener.Handle()), 0) << "no place for the old face: not needed";
  EXPECT_EQ(Face(Metrics().lfCaptionFont), L"Courier New");
}

TEST_F(SystemFontsTest, ANullFaceChangesNothing) {
  SettingsListener listener(false);
  const wchar_t* previous = nullptr;
  // With a null face the call answers 0 and touches nothing.
  EXPECT_EQ(ChangeFont(nullptr, &previous, listener.Handle()), 0);
  EXPECT_EQ(Face(Metrics().lfCaptionFont), L"Tahoma");
  EXPECT_EQ(listener.Total(), 0);
}

TEST_F(SystemFontsTest, SaveFontSysWritesTheFiveFacesAndAnswersMinusOne) {
  // -1 is VBA True.
  EXPECT_EQ(SaveFontSys(), -1);
  const auto saved = SavedFaces();
  ASSERT_TRUE(saved.has_value());
  const std::map<std::wstring, std::wstring> expected = {{L"lfCaptionFont", L"Tahoma"},
                                                         {L"lfSmCaptionFont", L"Tahoma"},
                                                         {L"lfMenuFont", L"MS Shell Dlg"},
                                                         {L"lfMessageFont", L"Tahoma"},
                                                         {L"lfStatusFont", L"Tahoma"}};
  // The status font is saved too, even though ChangeFont leaves it alone.
  EXPECT_EQ(*saved, expected);
}

TEST_F(SystemFontsTest, SaveChangeRestorePutsTheFacesBackAndKeepsTheCaptionHeight) {
  SettingsListener listener(false);
  EXPECT_EQ(SaveFontSys(), -1);
  const wchar_t* previous = nullptr;
  ChangeFont(L".VnArial", &previous, listener.Handle());
  EXPECT_NE(RestoreFontSys(listener.Handle()), 0);
  const NONCLIENTMETRICSW now = Metrics();
  EXPECT_EQ(Face(now.lfCaptionFont), L"Tahoma");
  EXPECT_EQ(Face(now.lfSmCaptionFont), L"Tahoma");
  EXPECT_EQ(Face(now.lfMenuFont), L"MS Shell Dlg");
  EXPECT_EQ(Face(now.lfMessageFont), L"Tahoma");
  EXPECT_EQ(Face(now.lfStatusFont), L"Tahoma");
  // Restore puts back the faces only, so the height stays at ChangeFont's 18.
  EXPECT_EQ(now.iCaptionHeight, 18);
  // One notice for the change and one for the restore.
  EXPECT_EQ(listener.Count(kSetNonClientMetrics), 2);
}

TEST_F(SystemFontsTest, RestoreWithoutASavedKeyChangesNothing) {
  SettingsListener listener(false);
  // Without a key, restore still answers nonzero.
  EXPECT_NE(RestoreFontSys(listener.Handle()), 0);
  EXPECT_EQ(Face(Metrics().lfCaptionFont), L"Tahoma");
  EXPECT_EQ(listener.Total(), 0);
}

TEST_F(SystemFontsTest, AnEmptySavedFaceLeavesItsFontAlone) {
  // The caption face is empty, the menu and status faces are set, and the other values are absent.
  WriteSavedFaces({{L"lfCaptionFont", L""}, {L"lfMenuFont", L"Courier New"}, {L"lfStatusFont", L"Arial"}});
  SettingsListener listener(false);
  RestoreFontSys(listener.Handle());
  const NONCLIENTMETRICSW now = Metrics();
  EXPECT_EQ(Face(now.lfCaptionFont), L"Tahoma");
  EXPECT_EQ(Face(now.lfMenuFont), L"Courier New");
  EXPECT_EQ(Face(now.lfStatusFont), L"Arial");
  EXPECT_EQ(Face(now.lfMessageFont), L"Tahoma");
  // One notice covers the whole restore, even though two fonts changed.
  EXPECT_EQ(listener.Total(), 1);
}

TEST_F(SystemFontsTest, WithoutAWindowTheChangeIsBroadcastToTopLevelWindows) {
  // A top-level listener is reached by broadcasts; the checks allow for more than one notice.
  SettingsListener listener(true);
  const wchar_t* previous = nullptr;
  ChangeFont(L"Arial", &previous, nullptr);
  EXPECT_GE(listener.Count(kSetNonClientMetrics), 1);
  // A key holding only the caption face gives restore something to change.
  WriteSavedFaces({{L"lfCaptionFont", L"Tahoma"}});
  const int before = listener.Count(kSetNonClientMetrics);
  RestoreFontSys(nullptr);
  EXPECT_GT(listener.Count(kSetNonClientMetrics), before);
  EXPECT_EQ(Face(Metrics().lfCaptionFont), L"Tahoma");
}

// A top-level window whose thread never pumps its messages, as a hung program's window is: a
// message sent to it without a time limit never returns, until the test releases the thread.
class UnpumpedWindow {
 public:
  UnpumpedWindow() {
    thread_ = CreateThread(nullptr, 0, &Run, this, 0, nullptr);
    // The constructor waits up to ten seconds for the thread to create the window.
    WaitForSingleObject(created_, 10000);
  }
  ~UnpumpedWindow() {
    // Sets the event in case Release was never called; the event is manual-reset, so setting it
    // twice does no harm.
    SetEvent(release_);
    WaitForSingleObject(thread_, 30000);
    CloseHandle(thread_);
    CloseHandle(created_);
    CloseHandle(release_);
  }
  HWND Handle() const { return window_; }
  // Lets the thread pump and end: what waits on its window is answered.
  void Release() { SetEvent(release_); }

 private:
  static DWORD WINAPI Run(void* context) {
    auto* self = static_cast<UnpumpedWindow*>(context);
    // The window is created on this thread, so anything sent to it waits until this thread pumps.
    self->window_ = CreateWindowExW(0, L"STATIC", L"Tandelo unpumped window", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
    SetEvent(self->created_);
    WaitForSingleObject(self->release_, INFINITE);  // no message is pumped until released
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    DestroyWindow(self->window_);
    return 0;
  }

  // Both events are manual-reset and start unset. They are initialized before the constructor body
  // starts the thread.
  HANDLE created_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND window_ = nullptr;
  HANDLE thread_ = nullptr;
};

// Runs `call` on a thread of its own; the seconds it took, or nothing when it had not returned
// after `limit_seconds` (the blocked window is then released so that the call can end).
template <typename Call>
std::optional<double> SecondsTaken(Call call, UnpumpedWindow& blocker, DWORD limit_seconds) {
  struct Context {
    Call call;
    static DWORD WINAPI Run(void* c) {
      static_cast<Context*>(c)->call();
      return 0;
    }
  } context{call};
  const auto start = std::chrono::steady_clock::now();
  HANDLE thread = CreateThread(nullptr, 0, &Context::Run, &context, 0, nullptr);
  const bool returned = WaitForSingleObject(thread, limit_seconds * 1000) == WAIT_OBJECT_0;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!returned) {
    // Releasing the blocker lets the stuck send return, so the thread ends before context goes out
    // of scope.
    blocker.Release();
    WaitForSingleObject(thread, INFINITE);
  }
  CloseHandle(thread);
  if (!returned) return std::nullopt;
  return seconds;
}

using ChangeFontExport = LONG(__stdcall*)(const wchar_t*, const wchar_t**, HWND);
using RestoreFontSysExport = LONG(__stdcall*)(HWND);

// A window that does not pump messages does not hold the caller up: the notice of the change is
// bounded for it, whether it is the given window or one of the top-level windows of a broadcast.
TEST_F(SystemFontsTest, AWindowThatDoesNotPumpMessagesDoesNotHangTheChangeOrTheRestore) {
  // Only a call that hangs reaches this limit.
  constexpr DWORD kLimitSeconds = 60;  // far above the bounded waits; only a hang reaches it
  const auto change = ExportAs<ChangeFontExport>("ChangeFont");
  const auto restore = ExportAs<RestoreFontSysExport>("RestoreFontSys");
  UnpumpedWindow blocker;
  ASSERT_NE(blocker.Handle(), nullptr);
  const wchar_t* previous = nullptr;
  const struct {
    const char* what;
    const wchar_t* face;
    bool to_the_window;
  } cases[] = {{"ChangeFont to the window", L"Arial", true},
               {"ChangeFont broadcast", L"Courier New", false},
               {"RestoreFontSys to the window", nullptr, true},
               {"RestoreFontSys broadcast", nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HWND window = c.to_the_window ? blocker.Handle() : nullptr;
    // For the restore cases, the saved caption face is set to differ from the current one (Tahoma
    // or Arial), so restore has a change to make and a notice to send.
    if (c.face == nullptr) WriteSavedFaces({{L"lfCaptionFont", Face(Metrics().lfCaptionFont) == L"Tahoma" ? L"Arial" : L"Tahoma"}});
    LONG result = 0;
    const std::optional<double> seconds = SecondsTaken(
        [&] { result = c.face != nullptr ? change(c.face, &previous, window) : restore(window); }, blocker,
        kLimitSeconds);
    ASSERT_TRUE(seconds.has_value()) << "the call was still waiting on the window after " << kLimitSeconds << " s";
    EXPECT_NE(result, 0) << "the change itself is made and reported";
    // Prints the time each case took.
    std::printf("[ figures  ] %s with an unpumped window: %.2f s\n", c.what, *seconds);
  }
}

}  // namespace
