// The input box hook around VBA's InputBox (the double's dialog, laid out as VBA's), on real Wine
// dialogs: converted texts and captions, the Unicode rich edit and its answer, the password
// character, centring, colours, disabled buttons and the countdown. Every box is driven by a
// DialogDriver (bounded waits, a watchdog).
#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "frame/text.h"
#include "tests/double/vba_input_box.h"
#include "tests/double/vba_msg_box.h"
#include "tests/host/dialog_driver.h"
#include "tests/host/vba_host.h"
#include "tests/host/vba_records.h"
#include "vietnamese/core/conversions.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using tdl::office::kVbaInputBoxEdit;
using tdl::office::kVbaInputBoxHelp;
using tdl::office::kVbaInputBoxPrompt;
using tdl::office::VbaInputBox;

// Control id of the Unicode rich edit that the hook lays over the box's own edit. CreateEditUni's
// test checks that the edit carries this id, and the box tests find the edit by it: a null item
// means no hook took the box.
constexpr int kUnicodeEdit = 4904;
// Input types passed as StartHookInputBox's second argument. With kStrTcvn3 the prompt, title and
// captions are given in TCVN3 and the box is expected to show them in Unicode; with kStrUnicode
// they are shown as they stand.
constexpr int32_t kStrUnicode = 2;
constexpr int32_t kStrTcvn3 = 3;

// Turns Unicode text into its TCVN3 form, so a test can hand the hook texts in the encoding
// kStrTcvn3 expects and compare what the box shows against the Unicode original.
std::u16string Tcvn3(std::u16string_view unicode) { return UnicodeToTcvn3Text(unicode); }

// What a tick callback was given.
struct Tick {
  HWND dialog;
  LONG time_out;
  LONG elapsed;
  // Read with GetTickCount64 inside the callback, so the one-second test can measure the time from
  // the moment the driver first saw the box.
  ULONGLONG at;
  std::u16string title;
  // Read at the moment of the tick, so the disabled-button test can see OK and Help still disabled
  // at the first tick.
  bool ok_enabled;
  bool help_enabled;
};
// The callback appends on the thread that shows the box, while driver closures poll TickCount from
// their own thread, so every access goes through this lock.
std::mutex g_ticks_lock;
std::vector<Tick> g_ticks;

// Has the five-argument __stdcall shape the hook calls; the first and third arguments are ignored.
// The title is read here, after the hook's conversion for this tick, so it shows the countdown
// text as it stood at that tick.
void __stdcall RecordTick(LONG, HWND dialog, LONG, LONG time_out, LONG elapsed) {
  const std::lock_guard<std::mutex> lock(g_ticks_lock);
  g_ticks.push_back({dialog, time_out, elapsed, GetTickCount64(), WindowText(dialog),
                     IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE,
                     IsWindowEnabled(GetDlgItem(dialog, kVbaInputBoxHelp)) != FALSE});
}
// Returns a copy taken under the lock, so callers can read it at leisure while the callback keeps
// appending.
std::vector<Tick> Ticks() {
  const std::lock_guard<std::mutex> lock(g_ticks_lock);
  return g_ticks;
}
// Used in Expect predicates to wait until a given number of ticks has been recorded.
std::size_t TickCount() { return Ticks().size(); }

// A TInputBoxSetup as VBA lays it out (104 bytes on 32-bit, 152 on x64).
struct InputBoxSetup {
  // The fields follow the order Record writes them in. Worked size on 32-bit: four 16-byte
  // Variants (64), then 4 + 4 + 4 + 4, then 1 + 1 + 2, then 4 × 4, then 4, which makes 104.
  VARIANT caption_ok{};
  VARIANT caption_cancel{};
  VARIANT caption_help{};
  VARIANT disabled{};
  // Only the first character masks the Unicode edit: the password test gives "*#" and expects '*'.
  const wchar_t* password = nullptr;
  COLORREF back_color = 0;
  COLORREF text_color = 0;
  HFONT font = nullptr;
  // A nonzero value centres the box over the active owner along that axis. An axis left at zero
  // keeps the position the box has without centring.
  uint8_t center_vertical = 0;
  uint8_t center_horizontal = 0;
  // Milliseconds between ticks. When it is zero and on_tick is set, ticks come once a second.
  int32_t interval = 0;
  // Counted in ticks. The tests pass -1 for a box that stays open until a button is pressed.
  int32_t time_out = 0;
  // The button pressed when the count runs out. With 0 the prompt reports the missing button and
  // the box stays open.
  int32_t default_button = 0;
  // Id of the control whose text shows the ticks left. The tests point it at the Help button.
  int32_t counter_control = 0;
  // Address of a __stdcall function with RecordTick's signature.
  void* on_tick = nullptr;

  // Writes the record in VBA's Type layout. Filler(2) brings the two bytes up to the next Long.
  // The pointers go out as LongPtr, so the record's size follows the word size.
  VbaRecord Record() const {
    return VbaTypeWriter()
        .Variant(caption_ok)
        .Variant(caption_cancel)
        .Variant(caption_help)
        .Variant(disabled)
        .LongPtr(password)
        .Long(static_cast<int32_t>(back_color))
        .Long(static_cast<int32_t>(text_color))
        .LongPtr(font)
        .Byte(center_vertical)
        .Byte(center_horizontal)
        .Filler(2)  // alignment, ignored
        .Long(interval)
        .Long(time_out)
        .Long(default_button)
        .Long(counter_control)
        .LongPtr(on_tick)
        .Record();
  }
};

// Passes the address of the record's bytes, the input type (Unicode unless a test says otherwise)
// and 0x7FFF.
void StartHook(const InputBoxSetup& setup, int32_t input_type = kStrUnicode) {
  const VbaRecord record = setup.Record();
  VbaCall("StartHookInputBox").Pointer(record.Data()).Long(input_type).Long(0x7FFF).Procedure();
}

// Ends the hook and returns the answer from the Unicode edit, read back from a Variant as text.
// The tests expect it empty after Help or Cancel, and empty when no hook was started.
std::u16string StopHook() {
  ScopedVariant answer;
  VbaCall("StopHookInputBox").IntoVariant(answer.Get());
  return TextOf(*answer);
}

// Excel's main window as far as the input box cares: the active window that owns the box.
class Owner {
 public:
  // Makes the window foreground and active, so the box takes it as its owner. The centring test
  // asserts that it is active before relying on it.
  Owner()
      : window_(CreateWindowExW(0, L"STATIC", L"Microsoft Excel - Book1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80,
                                700, 500, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
  }
  ~Owner() { DestroyWindow(window_); }
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// SetUp stops any hook left by an earlier test and clears the ticks, so each test starts with
// neither. TearDown stops the hook even when a test fails.
class InputBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StopHook();
    const std::lock_guard<std::mutex> lock(g_ticks_lock);
    g_ticks.clear();
  }
  void TearDown() override { StopHook(); }
};

// Calls the export with the parent, the four sides of a screen rectangle and the text. It returns
// the new edit's handle, or null when the edit cannot be made.
HWND CreateEditUni(HWND parent, const RECT& screen, const wchar_t* text) {
  return reinterpret_cast<HWND>(VbaCall("CreateEditUni")
                                    .Handle(parent)
                                    .Long(screen.left)
                                    .Long(screen.top)
                                    .Long(screen.right)
                                    .Long(screen.bottom)
                                    .Pointer(text)
                                    .Scalar());
}

// Runs first in this program, before the double has loaded the rich edit controls.
TEST(CreateEditUni, NeedsTheRichEditClass) {
  // The failure can only be seen while riched20 is not yet loaded; once another test has loaded
  // it, this test skips.
  if (GetModuleHandleW(L"riched20.dll") != nullptr) GTEST_SKIP() << "the rich edit controls are already loaded";
  const tdl::office::DialogTemplate layout = tdl::office::VbaInputBoxTemplate();
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), nullptr, nullptr, 0);
  // Without the RichEdit20W class registered, creation fails and the export returns null.
  EXPECT_EQ(CreateEditUni(dialog, RECT{10, 10, 100, 30}, L"x"), nullptr);
  DestroyWindow(dialog);
}

TEST(CreateEditUni, PutsAUnicodeRichEditOverAScreenRectangleAboveItsSiblings) {
  // Registers the rich edit classes, so the export can create its RichEdit20W control.
  LoadLibraryW(L"riched20.dll");
  const tdl::office::DialogTemplate layout = tdl::office::VbaInputBoxTemplate();
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), nullptr, nullptr, 0);
  RECT own{};
  GetWindowRect(GetDlgItem(dialog, kVbaInputBoxEdit), &own);
  HWND edit = CreateEditUni(dialog, own, L"Xin chào");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(ClassName(edit), u"RichEdit20W");
  EXPECT_EQ(GetDlgCtrlID(edit), kUnicodeEdit);
  EXPECT_EQ(GetParent(edit), dialog);
  EXPECT_EQ(WindowText(edit), u"Xin chào");
  RECT placed{};
  GetWindowRect(edit, &placed);
  // The window rectangle matches the screen rectangle passed in, so the export maps screen
  // coordinates into the parent's client area.
  EXPECT_EQ(placed.left, own.left);
  EXPECT_EQ(placed.top, own.top);
  EXPECT_EQ(placed.right - placed.left, own.right - own.left);
  EXPECT_EQ(placed.bottom - placed.top, own.bottom - own.top);
  const LONG style = GetWindowLongW(edit, GWL_STYLE);
  for (LONG bit : {static_cast<LONG>(WS_CHILD), static_cast<LONG>(WS_VISIBLE), static_cast<LONG>(ES_AUTOHSCROLL),
                   static_cast<LONG>(ES_NOHIDESEL)}) {
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  }
  EXPECT_NE(GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  // GW_CHILD returns the child at the top of the z-order: the new edit sits above the dialog's own
  // edit, which it covers.
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), edit) << "above its siblings";
  // A null text gives an empty edit rather than a failure.
  HWND empty = CreateEditUni(dialog, own, nullptr);
  EXPECT_EQ(WindowText(empty), u"");
  DestroyWindow(dialog);
}

TEST(SetCtrlTextW, SetsAControlsTextOrElseTheDialogsTitle) {
  const tdl::office::DialogTemplate layout = tdl::office::VbaInputBoxTemplate();
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), nullptr, nullptr, 0);
  // Calls the export for a child id. An id with no such child (12345 here) sets the dialog's title
  // instead, and a null text empties the control.
  auto set = [&](int32_t id, const wchar_t* text) {
    VbaCall("SetCtrlTextW").Handle(dialog).Long(id).Pointer(text).Scalar();
  };
  set(kVbaInputBoxPrompt, L"Nhập tên của bạn");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, kVbaInputBoxPrompt)), u"Nhập tên của bạn");
  set(12345, L"Tiêu đề");
  EXPECT_EQ(WindowText(dialog), u"Tiêu đề");
  set(kVbaInputBoxPrompt, nullptr);
  EXPECT_EQ(WindowText(GetDlgItem(dialog, kVbaInputBoxPrompt)), u"");
  DestroyWindow(dialog);
}

TEST_F(InputBoxTest, TheAnswerTypedInUnicodeComesFromStopHookInputBox) {
  // The captions are TCVN3 because the hook is started with kStrTcvn3; the box is expected to show
  // them in Unicode.
  ScopedVariant ok = Text(Tcvn3(u"&Đồng ý"));
  ScopedVariant cancel = Text(Tcvn3(u"&Thôi"));
  // An integer Variant is not a caption, so Help keeps its own "&Help".
  ScopedVariant help = Int(7);  // only a text counts
  InputBoxSetup setup;
  setup.caption_ok = *ok;
  setup.caption_cancel = *cancel;
  setup.caption_help = *help;
  StartHook(setup, kStrTcvn3);
  struct Seen {
    std::u16string title, prompt, ok, cancel, help;
    bool own_edit_visible = true;
    bool unicode_edit_focused = false;
  } seen;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    // Waits until the hook has converted the OK caption before reading, since the box can appear
    // before the hook has customised it.
    box.Expect([&] { return box.Text(IDOK) == u"&Đồng ý"; }, "the OK caption");
    seen = {box.Title(), box.Text(kVbaInputBoxPrompt), box.Text(IDOK), box.Text(IDCANCEL), box.Text(kVbaInputBoxHelp),
            box.Visible(kVbaInputBoxEdit), false};
    GUITHREADINFO focus{};
    focus.cbSize = sizeof focus;
    // Focus is asked of the box's own GUI thread: the driver runs on a different thread, so
    // GetFocus there would not see the box's focus.
    GetGUIThreadInfo(GetWindowThreadProcessId(box.Handle(), nullptr), &focus);
    seen.unicode_edit_focused = focus.hwndFocus == box.Item(kUnicodeEdit);
    // With no Unicode edit there is nothing to type; the expectations below then fail, and the
    // open box is left to the driver's watchdog.
    if (!box.Item(kUnicodeEdit)) return;
    box.Type(box.Item(kUnicodeEdit), u"Nguyễn Văn Ánh");
    box.Click(IDOK);
  });
  // Blocks on this thread until the driver's closure closes the box.
  const std::u16string returned = VbaInputBox(Tcvn3(u"Họ và tên:"), Tcvn3(u"Nhân viên"), u"");
  driver.Finish();
  EXPECT_EQ(seen.title, u"Nhân viên");
  EXPECT_EQ(seen.prompt, u"Họ và tên:");
  EXPECT_EQ(seen.ok, u"&Đồng ý");
  EXPECT_EQ(seen.cancel, u"&Thôi");
  EXPECT_EQ(seen.help, u"&Help");
  EXPECT_FALSE(seen.own_edit_visible);
  EXPECT_TRUE(seen.unicode_edit_focused);
  // VBA's own return comes from its plain edit through the code page, so only StopHook gives back
  // the Unicode answer.
  EXPECT_NE(returned, u"Nguyễn Văn Ánh") << "VBA's own answer goes through the code page";
  EXPECT_EQ(StopHook(), u"Nguyễn Văn Ánh");
}

TEST_F(InputBoxTest, TheDefaultAnswerStandsSelectedInTheUnicodeEdit) {
  StartHook(InputBoxSetup{});
  std::u16string shown;
  // Starting with start above end means both checks fail if EM_GETSEL never writes them.
  DWORD start = 1, end = 0;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box || !box.Item(kUnicodeEdit)) return;
    shown = box.Text(kUnicodeEdit);
    SendMessageW(box.Item(kUnicodeEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    box.Click(IDOK);
  });
  VbaInputBox(u"Thành phố:", u"Địa chỉ", u"Hà Nội");
  driver.Finish();
  EXPECT_EQ(shown, u"Hà Nội");
  EXPECT_EQ(start, 0u);
  // "Hà Nội" is six characters, so end is at least 6 when the whole text is selected.
  EXPECT_GE(end, 6u);  // a rich edit's whole text takes in its closing paragraph mark
  EXPECT_EQ(StopHook(), u"Hà Nội");
}

TEST_F(InputBoxTest, APasswordTextMasksTheUnicodeEditWithItsFirstCharacter) {
  InputBoxSetup setup;
  setup.password = L"*#";
  StartHook(setup);
  LRESULT mask = 0;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box || !box.Item(kUnicodeEdit)) return;
    // EM_GETPASSWORDCHAR returns the character the edit masks with.
    mask = SendMessageW(box.Item(kUnicodeEdit), EM_GETPASSWORDCHAR, 0, 0);
    box.Type(box.Item(kUnicodeEdit), u"bí mật");
    box.Click(IDOK);
  });
  VbaInputBox(u"Mật khẩu:", u"Đăng nhập", u"");
  driver.Finish();
  EXPECT_EQ(mask, static_cast<LRESULT>(u'*'));
  EXPECT_EQ(StopHook(), u"bí mật");
}

TEST_F(InputBoxTest, CentringPlacesTheBoxOverItsOwner) {
  Owner owner;
  ASSERT_EQ(GetActiveWindow(), owner.Get());
  struct Case {
    uint8_t vertical;
    uint8_t horizontal;
  };
  RECT plain{};
  // The first case, with no centring, records the box's plain position; in each later case the
  // axis that is not centred must keep that position.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{0, 1}, Case{1, 0}}) {
    InputBoxSetup setup;
    setup.center_vertical = c.vertical;
    setup.center_horizontal = c.horizontal;
    StartHook(setup);
    RECT box_rect{};
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog box = session.Next();
      if (!box) return;
      box_rect = box.Window();
      box.Click(IDCANCEL);
    });
    VbaInputBox(u"?", u"Căn giữa", u"");
    driver.Finish();
    StopHook();
    if (!c.vertical && !c.horizontal) {
      plain = box_rect;
      continue;
    }
    RECT frame{};
    GetWindowRect(owner.Get(), &frame);
    const LONG width = box_rect.right - box_rect.left;
    const LONG height = box_rect.bottom - box_rect.top;
    // Worked example: with the owner's left at 100, a width of 700 and a box 400 wide, the box's
    // left is 100 + (700 − 400) / 2 = 250.
    const LONG left = c.horizontal ? frame.left + ((frame.right - frame.left) - width) / 2 : plain.left;
    const LONG top = c.vertical ? frame.top + ((frame.bottom - frame.top) - height) / 2 : plain.top;
    EXPECT_EQ(box_rect.left, left) << int{c.vertical} << int{c.horizontal};
    EXPECT_EQ(box_rect.top, top) << int{c.vertical} << int{c.horizontal};
  }
}

TEST_F(InputBoxTest, AtTimeOutOkIsPressedAndTheAnswerIsTheEditsText) {
  InputBoxSetup setup;
  setup.time_out = 5;
  setup.interval = 50;  // the title is converted when the box is first painted
  setup.default_button = IDOK;
  // The Help button shows the count, and the title's %d is filled in as well.
  setup.counter_control = kVbaInputBoxHelp;
  setup.on_tick = reinterpret_cast<void*>(&RecordTick);
  StartHook(setup, kStrTcvn3);
  DialogDriver watchdog([](DialogSession&) {});  // the box closes itself; the watchdog is there if it does not
  // Nothing is typed, so at time-out OK takes the default text already standing in the Unicode
  // edit.
  const std::u16string returned = VbaInputBox(u"?", Tcvn3(u"Còn %d giây"), u"Mặc định");
  watchdog.Finish();
  EXPECT_EQ(StopHook(), u"Mặc định");
  const std::vector<Tick> ticks = Ticks();
  // A count of five gives five ticks; the fifth presses OK, so a sixth never comes.
  ASSERT_EQ(ticks.size(), 5u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i].elapsed, static_cast<LONG>(i + 1));
    EXPECT_EQ(ticks[i].time_out, 5);
    // Worked example: the first tick has elapsed 1 and the title "Còn 4 giây"; the fifth has
    // elapsed 5 and "Còn 0 giây".
    EXPECT_EQ(ticks[i].title, u"Còn " + std::u16string(1, static_cast<char16_t>(u'0' + 4 - i)) + u" giây");
  }
}

TEST_F(InputBoxTest, ACounterControlAndAPromptWithPlaceholderShowTheTicksLeft) {
  InputBoxSetup setup;
  setup.time_out = 50;
  setup.interval = 20;
  setup.default_button = IDCANCEL;
  setup.counter_control = kVbaInputBoxHelp;
  setup.on_tick = reinterpret_cast<void*>(&RecordTick);
  StartHook(setup);
  std::u16string counter, prompt;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    // Waiting for two ticks ensures both the counter and the prompt have been rewritten at least
    // once.
    box.Expect([] { return TickCount() >= 2; }, "two ticks");
    counter = box.Text(kVbaInputBoxHelp);
    prompt = box.Text(kVbaInputBoxPrompt);
    box.Click(IDCANCEL);
  });
  VbaInputBox(u"Trả lời trong %d nhịp", u"Đếm", u"");
  driver.Finish();
  // After two ticks of 50 the count is 48; if a few more ticks pass before the read it is still
  // two digits starting with 4.
  ASSERT_EQ(counter.size(), 2u);
  EXPECT_EQ(counter[0], u'4');
  EXPECT_EQ(prompt.rfind(u"Trả lời trong 4", 0), 0u);
}

TEST_F(InputBoxTest, ATickCallbackWithoutAnIntervalTicksEverySecond) {
  InputBoxSetup setup;
  // The interval is left at zero, so the one-second default applies; -1 keeps the box open until
  // Cancel.
  setup.time_out = -1;
  setup.on_tick = reinterpret_cast<void*>(&RecordTick);
  StartHook(setup);
  ULONGLONG shown_at = 0;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    shown_at = GetTickCount64();
    box.Expect([] { return TickCount() >= 1; }, "a tick");
    box.Click(IDCANCEL);
  });
  VbaInputBox(u"?", u"Một giây", u"");
  driver.Finish();
  const std::vector<Tick> ticks = Ticks();
  ASSERT_GE(ticks.size(), 1u);
  // The bound is kept under a second to allow for timer granularity and for the delay before the
  // driver recorded shown_at.
  EXPECT_GE(ticks[0].at - shown_at, 800u);
  EXPECT_EQ(ticks[0].time_out, -1);
}

TEST_F(InputBoxTest, WithoutTheDefaultButtonThePromptSaysSoAndTheBoxStays) {
  InputBoxSetup setup;
  setup.time_out = 1;
  setup.interval = 10;
  // With a count of 1 and an interval of 10, time runs out at the first tick, and there is no
  // button to press.
  setup.default_button = 0;
  StartHook(setup);
  bool reported = false;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    reported = box.Expect([&] { return box.Text(kVbaInputBoxPrompt) == u"MsgBox Không tìm được nút bấm?"; },
                          "the missing button message");
    // Fifty milliseconds is several more intervals; the box must still be open after them.
    Sleep(50);
    EXPECT_TRUE(box.Open());
    box.Click(IDCANCEL);
  });
  VbaInputBox(u"?", u"Không có nút", u"");
  driver.Finish();
  EXPECT_TRUE(reported);
}

TEST_F(InputBoxTest, HelpAndCancelEmptyTheAnswerAndStopTheCountdown) {
  InputBoxSetup setup;
  setup.time_out = -1;
  setup.interval = 10;
  setup.on_tick = reinterpret_cast<void*>(&RecordTick);
  StartHook(setup);
  // ticks_later starts different from ticks_at_help, so the final equality holds only if both were
  // actually read.
  std::size_t ticks_at_help = 0, ticks_later = 1;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    box.Expect([] { return TickCount() >= 3; }, "three ticks");
    if (box.Item(kUnicodeEdit)) box.Type(box.Item(kUnicodeEdit), u"sẽ bị bỏ");
    // BM_CLICK sent with SendMessageW returns once the click has been handled, so the count read
    // next is the count at Help.
    SendMessageW(box.Item(kVbaInputBoxHelp), BM_CLICK, 0, 0);
    ticks_at_help = TickCount();
    // A hundred milliseconds is ten intervals; if no tick arrives in that time, Help has stopped
    // the countdown.
    Sleep(100);
    ticks_later = TickCount();
    EXPECT_TRUE(box.Open());
    box.Click(IDCANCEL);
  });
  // After Help and then Cancel, VBA's answer is empty, and StopHook's answer is empty even though
  // text was typed.
  EXPECT_EQ(VbaInputBox(u"?", u"Trợ giúp", u""), u"");
  driver.Finish();
  EXPECT_EQ(ticks_later, ticks_at_help);
  EXPECT_EQ(StopHook(), u"");
}

// An array of Variants holding these values, as VBA's Array() makes it.
ScopedVariant VariantArray(const std::vector<int32_t>& values) {
  // A zero-based vector of Variants, as Array() makes with the default base; SafeArrayPutElement
  // copies each value into the array.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
  for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
    ScopedVariant value = Int(values[static_cast<std::size_t>(i)]);
    SafeArrayPutElement(array, &i, value.Get());
  }
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&v) = array;
  return ScopedVariant(v);
}

TEST_F(InputBoxTest, DisabledButtonsComeBackAtTimeOutAndASecondBoxKeepsItsOwnEdit) {
  // OK and Help start disabled; the test expects both to be enabled again once the count runs out.
  ScopedVariant disabled = VariantArray({IDOK, kVbaInputBoxHelp});
  InputBoxSetup setup;
  setup.disabled = *disabled;
  setup.time_out = 2;
  setup.interval = 50;
  setup.default_button = 0;
  setup.on_tick = reinterpret_cast<void*>(&RecordTick);
  StartHook(setup);
  bool enabled_later = false, second_plain = false, second_has_unicode_edit = true;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    // With a count of 2 and no default button, the box stays open at the second tick with both
    // buttons enabled again; the wait needs exactly two ticks and both enabled.
    enabled_later = box.Expect([&] { return TickCount() == 2 && box.Enabled(IDOK) && box.Enabled(kVbaInputBoxHelp); },
                               "re-enabled");
    box.Click(IDCANCEL);
    // A second box shown while the same hook is running.
    DrivenDialog second = session.Next();
    if (!second) return;
    second_plain = second.Enabled(IDOK) && second.Enabled(kVbaInputBoxHelp);
    second_has_unicode_edit = second.Item(kUnicodeEdit) != nullptr;
    // The second box has no Unicode edit, so the text goes into VBA's own edit, and StopHook still
    // reports it.
    second.Type(second.Item(kVbaInputBoxEdit), u"abc");
    second.Click(IDOK);
  });
  VbaInputBox(u"?", u"Một", u"");
  VbaInputBox(u"?", u"Hai", u"");
  driver.Finish();
  const std::vector<Tick> ticks = Ticks();
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_FALSE(ticks[0].ok_enabled);
  EXPECT_FALSE(ticks[0].help_enabled);
  EXPECT_TRUE(enabled_later);
  EXPECT_TRUE(second_plain) << "the activation steps are not repeated";
  EXPECT_FALSE(second_has_unicode_edit) << "the Unicode edit is made once per hook";
  EXPECT_EQ(StopHook(), u"abc");
}

TEST_F(InputBoxTest, ColoursAndTheFontApplyAndTheFontStaysTheCallers) {
  // The font is created by the caller and deleted only by the caller, at the end of the test.
  HFONT font = CreateFontW(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  InputBoxSetup setup;
  setup.back_color = RGB(255, 240, 220);
  setup.text_color = RGB(120, 0, 0);
  setup.font = font;
  StartHook(setup);
  HFONT prompt_font = nullptr;
  COLORREF background = 0, text_colour = 0;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    prompt_font = box.Font(kVbaInputBoxPrompt);
    // Reads one pixel through the box's window DC to see the background colour that was painted.
    HDC window_dc = GetDC(box.Handle());
    background = GetPixel(window_dc, 2, 2);
    ReleaseDC(box.Handle(), window_dc);
    HDC dc = CreateCompatibleDC(nullptr);
    // Sends the colour message with a fresh memory DC, so whatever text colour the box's procedure
    // sets on it can be read back.
    SendMessageW(box.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(box.Item(kVbaInputBoxPrompt)));
    text_colour = GetTextColor(dc);
    DeleteDC(dc);
    box.Click(IDCANCEL);
  });
  VbaInputBox(u"Màu sắc", u"Màu", u"");
  driver.Finish();
  EXPECT_EQ(prompt_font, font);
  EXPECT_EQ(background, RGB(255, 240, 220));
  EXPECT_EQ(text_colour, RGB(120, 0, 0));
  // GetObjectType returns 0 for a deleted handle, so OBJ_FONT shows the hook left the caller's
  // font alive.
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT)) << "the caller's font is not deleted";
  DeleteObject(font);
}

TEST_F(InputBoxTest, CustomisedInputBoxForTheDocumentation) {
  Owner owner;
  ScopedVariant ok = Text(Tcvn3(u"&Đồng ý"));
  ScopedVariant cancel = Text(Tcvn3(u"&Bỏ qua"));
  ScopedVariant help = Text(Tcvn3(u"&Trợ giúp"));
  InputBoxSetup setup;
  setup.caption_ok = *ok;
  setup.caption_cancel = *cancel;
  setup.caption_help = *help;
  setup.back_color = RGB(240, 248, 235);
  setup.text_color = RGB(0, 90, 40);
  setup.center_horizontal = 1;
  setup.center_vertical = 1;
  // Sixty ticks of a second each; the driver waits for "59" in the prompt, which appears after the
  // first tick, before taking the screenshot.
  setup.time_out = 60;
  setup.interval = 1000;
  setup.default_button = IDOK;
  StartHook(setup, kStrTcvn3);
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box || !box.Item(kUnicodeEdit)) return;
    box.Type(box.Item(kUnicodeEdit), u"Công ty TNHH Hoàng Long");
    box.Expect([&] { return box.Text(kVbaInputBoxPrompt).find(u"59") != std::u16string::npos; }, "a tick");
    box.Screenshot("inputbox-customised");
    box.Click(IDOK);
  });
  VbaInputBox(Tcvn3(u"Nhập tên khách hàng bằng tiếng Việt có dấu.\n(Tự chấp nhận sau %d giây)"),
              Tcvn3(u"Tandelo - Khách hàng mới"), u"");
  driver.Finish();
  EXPECT_EQ(StopHook(), u"Công ty TNHH Hoàng Long");
}

TEST_F(InputBoxTest, ASetupThatCannotBeReadStartsNoHook) {
  // Neither a null pointer nor a low unmapped address can be read as a setup; the call must return
  // without starting a hook.
  for (const void* setup : {static_cast<const void*>(nullptr), reinterpret_cast<const void*>(0x10)}) {
    // 0 takes the place of the 0x7FFF that StartHook passes.
    VbaCall("StartHookInputBox").Pointer(setup).Long(kStrUnicode).Long(0).Procedure();
    bool unicode_edit = true;
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog box = session.Next();
      if (!box) return;
      unicode_edit = box.Item(kUnicodeEdit) != nullptr;
      box.Type(box.Item(kVbaInputBoxEdit), u"plain");
      box.Click(IDOK);
    });
    EXPECT_EQ(VbaInputBox(u"?", u"Không móc", u""), u"plain");
    driver.Finish();
    EXPECT_FALSE(unicode_edit);
    // With no hook started, StopHook returns an empty answer.
    EXPECT_EQ(StopHook(), u"");
  }
}

TEST_F(InputBoxTest, TheHookAndWindowProceduresAreExportsThatWorkAsCalled) {
  // With a hook started, the hook procedure sub-classes a dialog being created with the exported
  // window procedure.
  const tdl::office::DialogTemplate layout = tdl::office::VbaInputBoxTemplate();
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), nullptr, nullptr, 0);
  // Saved before any hook, for comparison with the procedure the later dialog keeps.
  const LONG_PTR own_procedure = GetWindowLongPtrW(dialog, GWLP_WNDPROC);
  StartHook(InputBoxSetup{});
  // Filled in as the WH_CALLWNDPROC hook would see the message: no lParam or wParam, WM_CREATE,
  // and the dialog's handle.
  CWPSTRUCT call{0, 0, WM_CREATE, dialog};
  // The hook procedure returns 0, and the dialog's window procedure is now the exported
  // InputBoxProc.
  EXPECT_EQ(VbaCall("InputBoxHookProc").Long(HC_ACTION).Long(0).Pointer(&call).Scalar(), 0u);
  EXPECT_EQ(GetWindowLongPtrW(dialog, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Export("InputBoxProc")));
  // Messages it does not handle reach the dialog's own procedure.
  EXPECT_NE(VbaCall("InputBoxProc")
                .Handle(dialog)
                .Long(WM_GETDLGCODE)
                .Long(0)
                .Long(0)
                .Scalar(),
            0xDEADu);
  // WM_TIMER with a wParam of 1 gives 0.
  EXPECT_EQ(VbaCall("InputBoxProc")
                .Handle(dialog)
                .Long(WM_TIMER)
                .Long(1)
                .Long(0)
                .Scalar(),
            0u);
  // Another window's creation, or another code, goes on to the next hook.
  HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
  // Same message, different window: this one must not be sub-classed.
  CWPSTRUCT other_call{0, 0, WM_CREATE, other};
  VbaCall("InputBoxHookProc").Long(HC_ACTION).Long(0).Pointer(&other_call).Scalar();
  EXPECT_NE(GetWindowLongPtrW(other, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Export("InputBoxProc")));
  DestroyWindow(other);
  DestroyWindow(dialog);
  // A nonzero procedure is needed for the final comparison with the loose dialog to mean anything.
  EXPECT_NE(own_procedure, 0);
  StopHook();
  // Without a hook no dialog is taken: there is no call to customise it for.
  HWND loose = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), nullptr, nullptr, 0);
  CWPSTRUCT loose_call{0, 0, WM_CREATE, loose};
  VbaCall("InputBoxHookProc").Long(HC_ACTION).Long(0).Pointer(&loose_call).Scalar();
  // The loose dialog keeps the same procedure it had before any hook.
  EXPECT_EQ(GetWindowLongPtrW(loose, GWLP_WNDPROC), own_procedure);
  DestroyWindow(loose);
}

// A box shown from the tick callback while the input box is up: with the old single state it was
// sub-classed as well, and its end destroyed the input box's Unicode edit (and the typed answer).
struct NestedFromTick {
  // Kept static because the hook calls a plain function pointer that carries no context.
  static inline bool library = false;
  static inline bool shown = false;
  static inline int nested_result = 0;
  static void __stdcall Tick(LONG, HWND, LONG, LONG, LONG) {
    // Only the first tick shows a box; later ticks return at once while that box is open.
    if (shown) return;
    shown = true;
    // One round uses the library's MsgBoxW export with Unicode texts; the other uses the double's
    // VbaMsgBox.
    if (library) {
      ScopedVariant prompt = Text(u"Bên trong");
      ScopedVariant title = Text(u"Hộp lồng");
      // Blocks inside the tick until the driver clicks OK on the nested box.
      nested_result = static_cast<int>(VbaCall("MsgBoxW")
                                           .Variant(*prompt)
                                           .Long(MB_OK)
                                           .Variant(*title)
                                           .Long(kStrUnicode)
                                           .Long(0)
                                           .Long(0)
                                           .Long(0)
                                           .Scalar());
    } else {
      nested_result = tdl::office::VbaMsgBox(u"Bên trong", MB_OK, u"Hộp lồng");
    }
  }
};

TEST_F(InputBoxTest, ABoxShownFromTheTickIsLeftAloneAndTheInputBoxKeepsItsEditAndAnswer) {
  for (const bool library : {false, true}) {
    NestedFromTick::library = library;
    NestedFromTick::shown = false;
    NestedFromTick::nested_result = 0;
    InputBoxSetup setup;
    setup.interval = 100;
    setup.time_out = -1;
    setup.on_tick = reinterpret_cast<void*>(&NestedFromTick::Tick);
    StartHook(setup);
    std::u16string nested_ok;
    bool edit_after = false;
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog box = session.Next();
      if (!box) return;
      // The nested box is the second dialog in the session; it comes up at the first tick, 100 ms
      // after the input box.
      DrivenDialog nested = session.Next();
      if (!nested) return;
      nested_ok = nested.Text(IDOK);
      nested.Click(IDOK);
      // Waits for the nested box to close before looking at the input box, since that box's end is
      // what the test guards against.
      box.Expect([&] { return !nested.Open(); }, "the nested box to close");
      edit_after = box.Item(kUnicodeEdit) != nullptr;
      if (edit_after) box.Type(box.Item(kUnicodeEdit), u"Lê Thị Hồng");
      box.Click(IDOK);
    });
    VbaInputBox(u"Tên:", u"Hỏi", u"");
    driver.Finish();
    EXPECT_EQ(NestedFromTick::nested_result, IDOK) << "library " << library;
    // VBA's box is left alone; the library's is customised by its own call.
    EXPECT_EQ(nested_ok, library ? u"&Chấp nhận" : u"OK") << "library " << library;
    EXPECT_TRUE(edit_after) << "library " << library;
    EXPECT_EQ(StopHook(), u"Lê Thị Hồng") << "library " << library;
  }
}

}  // namespace
