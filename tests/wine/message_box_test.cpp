// The customised message boxes on real Wine dialogs: MsgBoxW and its relatives, the hook around
// VBA's own MsgBox, colours, fonts, captions, the countdown with its progress bar and callback,
// and icons. Every box is driven by a DialogDriver (bounded waits, a watchdog).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "frame/text.h"
#include "tests/double/dialog_template.h"
#include "tests/double/vba_msg_box.h"
#include "tests/host/dialog_driver.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"
#include "tests/host/vba_records.h"
#include "vietnamese/core/conversions.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using tdl::office::VbaMsgBox;

// Also the control ID a countdown's counter_control can name, as the negative time-out test does,
// so the counter then replaces the message.
constexpr int kText = 0xFFFF;  // the message text of a message box
// Input codings passed as input_type: EachInputCodingConvertsTitleAndMessage expects 1 to convert
// from VNI, 2 to take the text as Unicode and 3 to convert from TCVN3, while codes such as 0 or 7
// show the given text unchanged.
constexpr int kStrVni = 1;
constexpr int kStrUnicode = 2;
constexpr int kStrTcvn3 = 3;

// Each test states the Unicode it expects to see and feeds in the legacy-coded form built from it,
// as a VBA caller would pass it.
std::u16string Tcvn3(std::u16string_view unicode) { return UnicodeToTcvn3Text(unicode); }
std::u16string Vni(std::u16string_view unicode) { return UnicodeToVniText(unicode); }

// Gives the digits a filled-in %d placeholder is compared against, for example 7 gives u"7" and -3
// gives u"-3"; wchar_t and char16_t are both 16 bits on Windows, so the digits are reinterpreted,
// not converted.
std::u16string Decimal(long value) {
  const std::wstring digits = std::to_wstring(value);
  return std::u16string(AsUtf16(digits.c_str()), digits.size());
}

// Compares case-insensitively under the invariant locale, so a face name reported as "TAHOMA" or
// "tahoma" still matches; the temporary u16strings give each pointer a terminator, while the
// explicit lengths bound the comparison.
bool SameText(std::u16string_view a, std::u16string_view b) {
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, AsWide(std::u16string(a).c_str()), static_cast<int>(a.size()),
                        AsWide(std::u16string(b).c_str()), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// MsgBoxW through the VBA-call host.
uint32_t CallMsgBoxW(std::u16string_view prompt, UINT buttons, std::u16string_view title, int32_t input_type,
                     int32_t text_color = 0, int32_t back_color = 0, HFONT font = nullptr) {
  // The Variants are locals held until the call returns, which happens only once the box has
  // closed; a text_color and back_color of 0 and a null font are what the tests pass when they
  // want no custom colour or font.
  ScopedVariant p = Text(prompt);
  ScopedVariant t = Text(title);
  return VbaCall("MsgBoxW")
      .Variant(*p)
      .Long(static_cast<int32_t>(buttons))
      .Variant(*t)
      .Long(input_type)
      .Long(text_color)
      .Long(back_color)
      .Handle(font)
      .Scalar();
}

// What a countdown callback was given, and what the box showed at that moment.
struct Tick {
  // The first five fields are the callback's arguments as received; the tests expect reserved to
  // be 0, elapsed to count 1, 2, 3 and so on, and dialog and timer_id to stay the same across the
  // ticks of one box.
  LONG reserved;
  HWND dialog;
  LONG timer_id;
  LONG time_out;
  LONG elapsed;
  // A snapshot of the box at the tick: its caption and message after the placeholders were filled,
  // the bar position or -1 without a bar, whether OK and Cancel are enabled, and the pixel colour
  // BackgroundOf reads.
  std::u16string title;
  std::u16string text;
  int progress_position;
  bool ok_enabled;
  bool cancel_enabled;
  COLORREF background;
};

// RecordTick writes this on the box's thread while the test and its driver read it, so every
// access goes through g_ticks_lock; SetUp empties the vector before each test.
std::mutex g_ticks_lock;
std::vector<Tick> g_ticks;

// Reads one pixel of the client area near its top-left corner, away from the controls, so it shows
// the colour the box paints its background with.
COLORREF BackgroundOf(HWND dialog) {
  HDC dc = GetDC(dialog);
  const COLORREF colour = GetPixel(dc, 3, 3);
  ReleaseDC(dialog, dc);
  return colour;
}

// Runs on the box's own thread, so what it reads is what the box shows at that tick.
void __stdcall RecordTick(LONG reserved, HWND dialog, LONG timer_id, LONG time_out, LONG elapsed) {
  // The bar is looked up by its class at every tick, since a countdown without show_progress has
  // none; the -1 below then tells the tests that no bar was there.
  HWND bar = FindWindowExW(dialog, nullptr, L"msctls_progress32", nullptr);
  Tick tick{reserved,
            dialog,
            timer_id,
            time_out,
            elapsed,
            WindowText(dialog),
            WindowText(GetDlgItem(dialog, kText)),
            bar != nullptr ? static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)) : -1,
            IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE,
            IsWindowEnabled(GetDlgItem(dialog, IDCANCEL)) != FALSE,
            BackgroundOf(dialog)};
  // Only the push runs under the lock; the reads above touch nothing but the box's own windows.
  const std::lock_guard<std::mutex> lock(g_ticks_lock);
  g_ticks.push_back(std::move(tick));
}

// Drivers poll this inside Expect conditions to wait for a given number of ticks; it takes the
// lock because the ticks arrive on the box's thread.
std::size_t TickCount() {
  const std::lock_guard<std::mutex> lock(g_ticks_lock);
  return g_ticks.size();
}

// Returns a copy, so the caller can walk the ticks without holding the lock while more might still
// arrive.
std::vector<Tick> Ticks() {
  const std::lock_guard<std::mutex> lock(g_ticks_lock);
  return g_ticks;
}

// A TMsgTimerStruct as VBA lays it out (56 bytes on 32-bit, 80 on x64).
struct Countdown {
  // A value-initialised VARIANT is VT_EMPTY and disables no button; a 16- or 32-bit integer button
  // ID, or an array of them, keeps those buttons disabled until the time-out, as
  // DisabledButtonsAreNamedByIntegersOrArraysOfThem checks.
  VARIANT disabled{};  // Empty
  // Non-zero adds a progress bar, but only when time_out is positive: the negative time-out test
  // asks for one and gets none.
  uint8_t show_progress = 0;
  HWND owner = nullptr;
  // The number of ticks before default_button is pressed; a negative value ticks on without
  // pressing anything. start_count shifts the start: with time_out 20 and start_count 8, the first
  // tick shows 11.
  int32_t time_out = 0;
  int32_t start_count = 0;
  // Milliseconds between ticks. A default_button of 0 presses nothing at the time-out and leaves
  // the box for the test to close.
  int32_t interval = 0;
  int32_t default_button = 0;
  // ID of a control whose text shows the counter; the negative time-out test points it at kText.
  int32_t counter_control = 0;
  // Called on each tick with the five arguments RecordTick takes, under __stdcall; a function with
  // another signature is what ATickCallbackWithTheWrongArgumentsStopsTheCountdownAndIsReported
  // passes here.
  void* on_tick = nullptr;
  // Non-zero leaves the bar at its starting position for the callback to move, as
  // ManualProgressLeavesTheBarToTheCallback shows.
  uint8_t manual_progress = 0;

  // Writes the fields in the order VBA's type declares them, with explicit fillers where that
  // layout pads; MsgBoxSetup embeds this same sequence at the end of a larger record, which is why
  // it is kept apart from Record.
  VbaTypeWriter Fields() const {
    return VbaTypeWriter()
        .Variant(disabled)
        .Byte(show_progress)
        .Filler(3)  // alignment, ignored
        .LongPtr(owner)
        .Long(time_out)
        .Long(start_count)
        .Long(interval)
        .Long(default_button)
        .Long(counter_control)
        .LongPtr(on_tick)
        .Byte(manual_progress)
        .Filler(7);  // the reserved bytes are ignored
  }
  // The returned record owns the bytes whose address CallMsgBoxTimer passes, so it has to outlive
  // the call.
  VbaRecord Record() const { return Fields().Record(); }
};

// A countdown of `time_out` ticks of `interval` ms that presses `default_button` and records each tick.
Countdown Ticking(int32_t time_out, int32_t interval, int32_t default_button) {
  // Everything else keeps its default: no disabled buttons, no bar, start_count 0, no counter
  // control and no manual progress.
  Countdown countdown;
  countdown.time_out = time_out;
  countdown.interval = interval;
  countdown.default_button = default_button;
  countdown.on_tick = reinterpret_cast<void*>(&RecordTick);
  return countdown;
}

uint32_t CallMsgBoxTimer(const Countdown& countdown, std::u16string_view prompt, UINT buttons,
                         std::u16string_view title, int32_t input_type = kStrUnicode) {
  // The record and both Variants are locals held to the end of the call, so the pointer and
  // Variants stay valid until the box has closed and the call returns.
  const VbaRecord record = countdown.Record();
  ScopedVariant p = Text(prompt);
  ScopedVariant t = Text(title);
  // After the record pointer come the prompt, buttons, title and coding as in MsgBoxW; the two
  // colour slots and the last slot are passed as 0 here, while CountdownBoxForTheDocumentation
  // puts a text colour and a back colour in those two slots.
  return VbaCall("MsgBoxTimer")
      .Pointer(record.Data())
      .Variant(*p)
      .Long(static_cast<int32_t>(buttons))
      .Variant(*t)
      .Long(input_type)
      .Long(0)
      .Long(0)
      .Long(0)
      .Scalar();
}

class MsgBoxTest : public ::testing::Test {
 protected:
  // The same StopHookMsgBox and DefButton calls run before and after each test, so a test that
  // stops halfway cannot leave a hook or setting behind that changes the next test's boxes.
  void SetUp() override {
    VbaCall("StopHookMsgBox").Procedure();
    VbaCall("DefButton").Long(0).Long(1).Procedure();
    // Ticks left over from a previous test must not count toward this test's totals.
    const std::lock_guard<std::mutex> lock(g_ticks_lock);
    g_ticks.clear();
  }
  // Repeating the calls here matters when a test ends at a failed assertion before reaching its
  // own StopHookMsgBox.
  void TearDown() override {
    VbaCall("StopHookMsgBox").Procedure();
    VbaCall("DefButton").Long(0).Long(1).Procedure();
  }
};

TEST_F(MsgBoxTest, Tcvn3TextsShowInUnicodeWithVietnameseCaptionsOnBoldButtons) {
  // The lambda drives the box while CallMsgBoxW below waits in its modal loop; session.Next yields
  // the next box, and when none came the lambda returns at once and the checks after Finish report
  // it.
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    EXPECT_EQ(box.Title(), u"Thông báo lỗi");
    EXPECT_EQ(box.Text(kText), u"Không tìm thấy tệp dữ liệu");
    EXPECT_EQ(box.Text(IDYES), u"Đồ&ng ý");
    EXPECT_EQ(box.Text(IDNO), u"&Không");
    EXPECT_EQ(box.Text(IDCANCEL), u"&Hủy bỏ");
    // Every relabelled button is bold Tahoma while the message keeps normal weight; face names are
    // compared case-insensitively.
    for (int id : {IDYES, IDNO, IDCANCEL}) {
      const LOGFONTW font = DrivenDialog::FontOf(box.Font(id));
      EXPECT_EQ(font.lfWeight, FW_BOLD) << id;
      EXPECT_TRUE(SameText(AsUtf16(font.lfFaceName), u"Tahoma")) << id;
    }
    const LOGFONTW message = DrivenDialog::FontOf(box.Font(kText));
    EXPECT_TRUE(SameText(AsUtf16(message.lfFaceName), u"Tahoma"));
    EXPECT_EQ(message.lfWeight, FW_NORMAL);
    // Clicking No is what makes the call return IDNO, which the check after Finish relies on.
    box.Click(IDNO);
  });
  // Both texts go in TCVN3-coded under kStrTcvn3, so Unicode read back from the box shows that the
  // conversion took place.
  const uint32_t pressed =
      CallMsgBoxW(Tcvn3(u"Không tìm thấy tệp dữ liệu"), MB_YESNOCANCEL, Tcvn3(u"Thông báo lỗi"), kStrTcvn3);
  driver.Finish();
  EXPECT_EQ(pressed, static_cast<uint32_t>(IDNO));
}

TEST_F(MsgBoxTest, EachInputCodingConvertsTitleAndMessage) {
  const std::u16string title = u"Tiêu đề";
  const std::u16string message = u"Nội dung tiếng Việt";
  struct Case {
    int32_t coding;
    std::u16string given_title;
    std::u16string given_message;
    std::u16string shown_title;
    std::u16string shown_message;
  };
  // Each row gives a coding, what is passed in and what the box must show: 0 and 7 convert
  // nothing, so the given text comes through unchanged, while 0x100 | 3 behaves as 3 because only
  // the low byte picks the coding.
  const std::vector<Case> cases = {
      {kStrVni, Vni(title), Vni(message), title, message},
      {kStrUnicode, title, message, title, message},
      {kStrTcvn3, Tcvn3(title), Tcvn3(message), title, message},
      {0, Tcvn3(title), Tcvn3(message), Tcvn3(title), Tcvn3(message)},
      {7, Vni(title), Vni(message), Vni(title), Vni(message)},
      {0x100 | kStrTcvn3, Tcvn3(title), Tcvn3(message), title, message},  // the low byte counts
  };
  // A fresh driver serves each case, because each CallMsgBoxW shows and closes a box of its own.
  for (const Case& c : cases) {
    std::u16string seen_title, seen_message;
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog box = session.Next();
      if (!box) return;
      seen_title = box.Title();
      seen_message = box.Text(kText);
      box.Click(IDOK);
    });
    const uint32_t pressed = CallMsgBoxW(c.given_message, MB_OK, c.given_title, c.coding);
    driver.Finish();
    EXPECT_EQ(pressed, static_cast<uint32_t>(IDOK)) << c.coding;
    EXPECT_EQ(seen_title, c.shown_title) << c.coding;
    EXPECT_EQ(seen_message, c.shown_message) << c.coding;
  }
}

TEST_F(MsgBoxTest, CountdownShowsTheRemainingTicksAndPressesTheDefaultButtonAtTheEleventhTick) {
  // Ten ticks of 10 ms: the callback sees elapsed 1 to 10 and the %d placeholders show 10 -
  // elapsed, so 9 down to 0; OK is pressed at the eleventh tick, which does not reach the
  // callback, hence exactly ten recorded ticks.
  Countdown countdown = Ticking(10, 10, IDOK);
  countdown.start_count = 0;
  DialogDriver watchdog([](DialogSession&) {});  // the box closes itself; the watchdog is there if it does not
  const uint32_t pressed = CallMsgBoxTimer(countdown, Tcvn3(u"Tự đóng sau %d giây"), MB_OKCANCEL,
                                           Tcvn3(u"Còn %d"), kStrTcvn3);
  watchdog.Finish();
  EXPECT_EQ(pressed, static_cast<uint32_t>(IDOK));
  const std::vector<Tick> ticks = Ticks();
  ASSERT_EQ(ticks.size(), 10u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    // For i = 0 the tick has elapsed 1 and shows 9; for i = 9 it has elapsed 10 and shows 0.
    const auto remaining = static_cast<long>(9 - i);
    EXPECT_EQ(ticks[i].reserved, 0);
    EXPECT_EQ(ticks[i].time_out, 10);
    EXPECT_EQ(ticks[i].elapsed, static_cast<LONG>(i + 1));
    EXPECT_EQ(ticks[i].title, u"Còn " + Decimal(remaining));
    EXPECT_EQ(ticks[i].text, u"Tự đóng sau " + Decimal(remaining) + u" giây");
    // One box and one timer serve the whole countdown, and the timer ID is expected to fit in 16
    // bits.
    EXPECT_EQ(ticks[i].dialog, ticks[0].dialog);
    EXPECT_EQ(ticks[i].timer_id, ticks[0].timer_id);
    EXPECT_GE(ticks[i].timer_id, 0);
    EXPECT_LE(ticks[i].timer_id, 65535);
    EXPECT_EQ(ticks[i].progress_position, -1);  // no progress bar asked for
  }
}


// What a box looks like, as the driver measured it.
struct Layout {
  // client is the box's client rectangle and text the message control's rectangle, as DrivenDialog
  // reports them; buttons pairs each button's control ID with its rectangle.
  RECT client{};
  RECT text{};
  std::vector<std::pair<int, RECT>> buttons;
  // Returns an all-zero RECT when the ID is not among the buttons, which the layout tests catch by
  // first asserting a positive height.
  RECT ButtonRect(int id) const {
    for (const auto& [button, rect] : buttons) {
      if (button == id) return rect;
    }
    return RECT{};
  }
};

// Records every button the driver finds, keyed by GetDlgCtrlID, so a plain box and a customised
// one can be compared button by button.
Layout Measure(const DrivenDialog& box) {
  Layout layout{box.Client(), box.Rect(kText), {}};
  for (HWND button : box.Buttons()) layout.buttons.emplace_back(GetDlgCtrlID(button), box.Rect(button));
  return layout;
}

int Height(const RECT& r) { return r.bottom - r.top; }
int Width(const RECT& r) { return r.right - r.left; }

// A plain Windows message box (no library) with these texts, as the library's boxes start out.
Layout PlainLayout(std::u16string_view prompt, UINT buttons, std::u16string_view title) {
  // Cancel is clicked first and OK second, so the one helper closes a box with either set of
  // buttons; the layout is measured before either click.
  Layout layout;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    layout = Measure(box);
    box.Click(IDCANCEL);
    box.Click(IDOK);
  });
  // With SetUp having stopped any hook, VbaMsgBox shows Windows' own box, the baseline the
  // customised layout is compared against.
  VbaMsgBox(prompt, buttons, title);
  driver.Finish();
  return layout;
}

TEST_F(MsgBoxTest, RelabelledButtonsStandOnePixelHigherAndTwoPixelsTaller) {
  const std::u16string prompt = u"Dữ liệu đã được lưu.";
  // The baseline is measured first, with no hook, for the very same prompt, buttons and title.
  const Layout plain = PlainLayout(prompt, MB_OKCANCEL, u"Tandelo");
  Layout custom;
  std::u16string ok, cancel;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    custom = Measure(box);
    ok = box.Text(IDOK);
    cancel = box.Text(IDCANCEL);
    box.Click(IDCANCEL);
  });
  EXPECT_EQ(CallMsgBoxW(prompt, MB_OKCANCEL, u"Tandelo", kStrUnicode), static_cast<uint32_t>(IDCANCEL));
  driver.Finish();
  EXPECT_EQ(ok, u"&Chấp nhận");
  EXPECT_EQ(cancel, u"&Hủy bỏ");
  // Relabelling changes the buttons only, never the height of the box.
  EXPECT_EQ(Height(custom.client), Height(plain.client));
  for (int id : {IDOK, IDCANCEL}) {
    const RECT before = plain.ButtonRect(id);
    const RECT after = custom.ButtonRect(id);
    // Guards against ButtonRect's empty result for a button the box does not have.
    ASSERT_GT(Height(before), 0) << id;
    // Each button grows by one pixel at the top and one at the bottom: a plain button at top 80
    // with height 23 becomes top 79 with height 25, left edge and width unchanged.
    EXPECT_EQ(after.top, before.top - 1) << id;
    EXPECT_EQ(Height(after), Height(before) + 2) << id;
    EXPECT_EQ(after.left, before.left) << id;
    EXPECT_EQ(Width(after), Width(before)) << id;
  }
}

// An array of Variants holding these values, as VBA's Array() makes it.
ScopedVariant VariantArray(const std::vector<VARIANT>& values) {
  // A zero-based vector of VT_VARIANT; SafeArrayPutElement copies each Variant into the array, so
  // the values passed in keep their own ownership.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
  for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
    SafeArrayPutElement(array, &i, const_cast<VARIANT*>(&values[static_cast<std::size_t>(i)]));
  }
  // Wrapped as VT_ARRAY | VT_VARIANT, the form of a Variant holding Array(...), and handed to a
  // ScopedVariant.
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&v) = array;
  return ScopedVariant(v);
}

TEST_F(MsgBoxTest, CancelAsTheOnlyRelabelledButtonReadsDong) {
  // Two captions only: Retry (ID 4) keeps Windows' caption, Cancel gets the Vietnamese default.
  ScopedVariant captions = VariantArray({*Text(u"Một"), *Empty()});
  // SetButtonTextArr takes a pointer to the Variant holding the array and returns 1 for these two
  // entries.
  EXPECT_EQ(VbaCall("SetButtonTextArr").Pointer(captions.Get()).Scalar(), 1u);
  std::u16string retry, cancel;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    retry = box.Text(IDRETRY);
    cancel = box.Text(IDCANCEL);
    box.Click(IDCANCEL);
  });
  EXPECT_EQ(CallMsgBoxW(u"Thử lại?", MB_RETRYCANCEL, u"Tandelo", kStrUnicode), static_cast<uint32_t>(IDCANCEL));
  driver.Finish();
  EXPECT_EQ(retry, u"&Retry");
  EXPECT_EQ(cancel, u"Đó&ng");
}

TEST_F(MsgBoxTest, OkOnlyBoxReadsChapNhan) {
  std::u16string ok;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    ok = box.Text(IDOK);
    box.Click(IDOK);
  });
  // Even an OK-only box with an icon gets the Vietnamese caption on its OK button.
  EXPECT_EQ(CallMsgBoxW(u"Xong.", MB_OK | MB_ICONINFORMATION, u"Tandelo", kStrUnicode), static_cast<uint32_t>(IDOK));
  driver.Finish();
  EXPECT_EQ(ok, u"&Chấp nhận");
}

// GetObjectW fills a LOGBRUSH for a brush handle; on a handle that is not a live brush it fails
// and the zero-initialised colour comes back.
COLORREF BrushColor(HBRUSH brush) {
  LOGBRUSH description{};
  GetObjectW(brush, sizeof description, &description);
  return description.lbColor;
}

TEST_F(MsgBoxTest, ColoursPaintTheBoxAndItsBrushGoesWithIt) {
  const COLORREF text_color = RGB(180, 0, 0);
  const COLORREF back_color = RGB(255, 250, 205);
  HBRUSH brush = nullptr;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    // A memory DC stands in for the control's DC, so the colour messages can be sent directly and
    // their effect on the DC read back.
    HDC dc = CreateCompatibleDC(nullptr);
    // WM_CTLCOLORSTATIC for the message text must return a brush of the back colour and leave the
    // text colour and a transparent background mode set on the DC.
    brush = reinterpret_cast<HBRUSH>(
        SendMessageW(box.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box.Item(kText))));
    EXPECT_EQ(BrushColor(brush), back_color);
    EXPECT_EQ(GetTextColor(dc), text_color);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // The dialog background and the buttons must get the very same brush handle, not just a brush
    // of the same colour.
    EXPECT_EQ(SendMessageW(box.Handle(), WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box.Handle())),
              reinterpret_cast<LRESULT>(brush));
    EXPECT_EQ(SendMessageW(box.Handle(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box.Item(IDOK))),
              reinterpret_cast<LRESULT>(brush));
    DeleteDC(dc);
    // The painted pixel shows the brush is actually used for painting, not only returned.
    HDC window_dc = GetDC(box.Handle());
    EXPECT_EQ(GetPixel(window_dc, 3, 3), back_color);
    ReleaseDC(box.Handle(), window_dc);
    box.Click(IDOK);
  });
  // Here text colour comes before back colour, in the order CallMsgBoxW takes them.
  EXPECT_EQ(CallMsgBoxW(Tcvn3(u"Màu chữ và màu nền"), MB_OK, Tcvn3(u"Màu"), kStrTcvn3, static_cast<int32_t>(text_color),
                        static_cast<int32_t>(back_color)),
            static_cast<uint32_t>(IDOK));
  driver.Finish();
  // Once the box is closed the handle must no longer be a GDI object: the box made this brush and
  // deletes it.
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(GetObjectType(brush), 0u) << "the background brush outlives its box";
}

TEST_F(MsgBoxTest, TextColourAloneUsesTheButtonFaceBrushForTexts) {
  LRESULT static_brush = 0;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    HDC dc = CreateCompatibleDC(nullptr);
    static_brush =
        SendMessageW(box.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box.Item(kText)));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 200));
    DeleteDC(dc);
    box.Click(IDOK);
  });
  // Only a text colour is given; back colour stays 0, and WM_CTLCOLORSTATIC then answers with the
  // system's button-face brush while still setting the text colour.
  CallMsgBoxW(u"Chữ xanh", MB_OK, u"Tandelo", kStrUnicode, static_cast<int32_t>(RGB(0, 0, 200)));
  driver.Finish();
  EXPECT_EQ(static_brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
}

TEST_F(MsgBoxTest, TheFontGivenIsTheMessageFontAndStaysTheCallers) {
  // A face and italic style unlike the default Tahoma, so a font the library built itself could
  // not be mistaken for this one.
  HFONT font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Courier New");
  ASSERT_NE(font, nullptr);
  HFONT shown = nullptr;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    shown = box.Font(kText);
    box.Click(IDOK);
  });
  CallMsgBoxW(u"Phông chữ riêng", MB_OK, u"Tandelo", kStrUnicode, 0, 0, font);
  driver.Finish();
  // The message control holds the very handle given, which is still a font afterwards; the test
  // deletes it itself.
  EXPECT_EQ(shown, font);
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT)) << "the caller's font is not deleted";
  DeleteObject(font);
}

TEST_F(MsgBoxTest, TitleShowsItsPlaceholderUntilTheFirstTick) {
  // One tick after a full second gives the driver time to read the raw title first; with time_out
  // 1 the first tick shows 1 - 1 = 0.
  Countdown countdown = Ticking(1, 1000, IDOK);
  std::u16string first_title, ticked_title;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    first_title = box.Title();
    // Expect polls the condition until it holds or its bounded wait ends.
    box.Expect([&] { return box.Title() == u"Còn 0 giây"; }, "the title after the first tick");
    ticked_title = box.Title();
  });
  EXPECT_EQ(CallMsgBoxTimer(countdown, u"Đợi", MB_OKCANCEL, u"Còn %d giây"), static_cast<uint32_t>(IDOK));
  driver.Finish();
  EXPECT_EQ(first_title, u"Còn %d giây");
  EXPECT_EQ(ticked_title, u"Còn 0 giây");
}

TEST_F(MsgBoxTest, NegativeTimeOutTicksWithoutEverPressingAButton) {
  // With time_out -1 the counter keeps going negative and OK is never pressed, so the driver has
  // to close the box with Cancel.
  Countdown countdown = Ticking(-1, 10, IDOK);
  countdown.counter_control = kText;
  countdown.show_progress = 1;  // no bar without a time-out
  std::u16string counter;
  bool open_after_ticks = false;
  bool has_bar = true;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    has_bar = box.Child(L"msctls_progress32") != nullptr;
    // Six ticks of 10 ms are well past the point where a positive time-out of 1 would have pressed
    // OK; the box must still be open.
    box.Expect([] { return TickCount() >= 6; }, "six ticks");
    open_after_ticks = box.Open();
    counter = box.Text(kText);
    box.Click(IDCANCEL);
  });
  EXPECT_EQ(CallMsgBoxTimer(countdown, u"Không bao giờ hết giờ", MB_OKCANCEL, u"Tandelo"),
            static_cast<uint32_t>(IDCANCEL));
  driver.Finish();
  EXPECT_TRUE(open_after_ticks);
  EXPECT_FALSE(has_bar);
  ASSERT_GE(counter.size(), 2u);
  EXPECT_EQ(counter[0], u'-');  // -1 - elapsed
  for (const Tick& tick : Ticks()) EXPECT_EQ(tick.time_out, -1);
}

TEST_F(MsgBoxTest, DisabledButtonsComeBackAtTimeOut) {
  ScopedVariant ok = Int(IDOK);
  Countdown countdown = Ticking(2, 50, 0);  // nothing pressed: the box stays for the test to look
  // Only OK is disabled: both recorded ticks see it still disabled and Cancel enabled, and the
  // driver waits for OK to come back before clicking it.
  countdown.disabled = *ok;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    // The click is sent only once both ticks have passed and OK is enabled again, so the returned
    // IDOK shows it became clickable.
    if (box.Expect([&] { return TickCount() == 2 && box.Enabled(IDOK); }, "OK enabled again")) box.Click(IDOK);
  });
  EXPECT_EQ(CallMsgBoxTimer(countdown, u"Chờ", MB_OKCANCEL, u"Tandelo"), static_cast<uint32_t>(IDOK));
  driver.Finish();
  const std::vector<Tick> ticks = Ticks();
  ASSERT_EQ(ticks.size(), 2u);
  for (const Tick& tick : ticks) {
    EXPECT_FALSE(tick.ok_enabled);
    EXPECT_TRUE(tick.cancel_enabled);
  }
}

TEST_F(MsgBoxTest, DisabledButtonsAreNamedByIntegersOrArraysOfThem) {
  struct Case {
    const char* name;
    ScopedVariant value;
    std::vector<int> disabled;
  };
  // VT_R8 and VT_I2 Variants are built directly here, for the double and 16-bit cases and as array
  // elements.
  VARIANT two_as_double;
  VariantInit(&two_as_double);
  V_VT(&two_as_double) = VT_R8;
  V_R8(&two_as_double) = IDCANCEL;
  VARIANT yes_as_short;
  VariantInit(&yes_as_short);
  V_VT(&yes_as_short) = VT_I2;
  V_I2(&yes_as_short) = IDYES;
  ScopedVariant cancel_text = Text(u"2");
  ScopedVariant no = Int(IDNO);
  ScopedVariant zero = Int(0);
  // Only 16- or 32-bit integers name a button; zero, Empty, the text "7" and a double disable
  // nothing. In the array, the VT_I2 6 and the 32-bit 7 disable Yes and No, while the text "2",
  // the zero and the double 2 are passed over.
  Case cases[] = {
      {"32-bit", Int(IDNO), {IDNO}},
      {"16-bit", ScopedVariant(yes_as_short), {IDYES}},
      {"zero", Int(0), {}},
      {"Empty", Empty(), {}},
      {"text", Text(u"7"), {}},
      {"double", Number(IDYES), {}},
      {"array", VariantArray({yes_as_short, *no, *cancel_text, *zero, two_as_double}), {IDYES, IDNO}},
  };
  for (Case& c : cases) {
    // No time-out is set; the box only applies the disabled buttons, and the driver closes it with
    // Cancel, which no case disables.
    Countdown countdown;
    countdown.disabled = *c.value;
    std::vector<int> disabled;
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog box = session.Next();
      if (!box) return;
      for (int id : {IDYES, IDNO, IDCANCEL}) {
        if (!box.Enabled(id)) disabled.push_back(id);
      }
      box.Click(IDCANCEL);
    });
    CallMsgBoxTimer(countdown, u"Chọn", MB_YESNOCANCEL, u"Tandelo");
    driver.Finish();
    EXPECT_EQ(disabled, c.disabled) << c.name;
  }
}

TEST_F(MsgBoxTest, ProgressBarCountsDownInABandAboveTheButtons) {
  const std::u16string prompt = u"Tự động đóng khi hết giờ.";
  const Layout plain = PlainLayout(prompt, MB_OK, u"Tandelo");
  Countdown countdown = Ticking(5, 20, 0);  // nothing pressed: the box stays for the test to look
  countdown.show_progress = 1;
  Layout custom;
  RECT bar{};
  DWORD range = 0;
  std::u16string bar_title;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    // Measured after the fifth tick, when the countdown has ended but, with no default button,
    // nothing was pressed.
    box.Expect([] { return TickCount() == 5; }, "the time-out");
    custom = Measure(box);
    HWND progress = box.Child(L"msctls_progress32");
    if (progress == nullptr) {
      ADD_FAILURE() << "no progress bar";
      return;
    }
    bar = box.Rect(progress);
    bar_title = WindowText(progress);
    PBRANGE limits{};
    SendMessageW(progress, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&limits));
    // Packed with MAKELONG(low, high) so the range compares as one value, expected to be 0 to 5.
    range = MAKELONG(limits.iLow, limits.iHigh);
    box.Click(IDOK);
  });
  EXPECT_EQ(CallMsgBoxTimer(countdown, prompt, MB_OK, u"Tandelo"), static_cast<uint32_t>(IDOK));
  driver.Finish();
  EXPECT_EQ(bar_title, u"Pr1");
  EXPECT_EQ(range, static_cast<DWORD>(MAKELONG(0, 5)));
  // The box grows by 16 pixels, exactly the bar's height; the bar sits right under the message
  // text, flush with its left edge and 7 pixels narrower.
  EXPECT_EQ(Height(custom.client), Height(plain.client) + 16);
  EXPECT_EQ(bar.left, custom.text.left);
  EXPECT_EQ(bar.top, custom.text.bottom);
  EXPECT_EQ(Width(bar), Width(custom.text) - 7);
  EXPECT_EQ(Height(bar), 16);
  // band is the space from the bar's bottom to the client's bottom. The buttons, two pixels taller
  // than plain, are centred in it: with a band of 40 and a plain height of 23, the top lands (40 -
  // 23 - 2) / 2 = 7 pixels below the bar.
  const int band = custom.client.bottom - bar.bottom;
  const RECT before = plain.ButtonRect(IDOK);
  const RECT after = custom.ButtonRect(IDOK);
  EXPECT_EQ(Height(after), Height(before) + 2);
  EXPECT_EQ(after.top, bar.bottom + (band - Height(before) - 2) / 2);
  std::vector<int> positions;
  for (const Tick& tick : Ticks()) positions.push_back(tick.progress_position);
  // The bar shows the ticks left: time_out 5 minus elapsed 1 to 5 gives 4 down to 0.
  EXPECT_EQ(positions, (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST_F(MsgBoxTest, ProgressBarStartsAtTheTicksLeftCountingAnOutOfRangeStartFromZero) {
  struct Case {
    int32_t start_count;
    int position;
  };
  // With time_out 5 the bar starts at 5 - start_count while start_count lies from 0 to 5, so 2
  // gives 3 and 5 gives 0; 9 and -1 fall outside, count from zero and start at 5.
  const Case cases[] = {{0, 5}, {2, 3}, {5, 0}, {9, 5}, {-1, 5}};
  for (const Case& c : cases) {
    Countdown countdown;
    countdown.show_progress = 1;
    countdown.time_out = 5;
    countdown.start_count = c.start_count;
    // A five-second interval keeps the first tick from arriving before the driver has read the
    // starting position.
    countdown.interval = 5000;
    int position = -1;
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog box = session.Next();
      if (!box) return;
      position = static_cast<int>(SendMessageW(box.Child(L"msctls_progress32"), PBM_GETPOS, 0, 0));
      box.Click(IDOK);
    });
    CallMsgBoxTimer(countdown, u"Bắt đầu", MB_OK, u"Tandelo");
    driver.Finish();
    EXPECT_EQ(position, c.position) << c.start_count;
  }
}

TEST_F(MsgBoxTest, ManualProgressLeavesTheBarToTheCallback) {
  Countdown countdown = Ticking(4, 10, IDOK);
  countdown.show_progress = 1;
  countdown.manual_progress = 1;
  DialogDriver watchdog([](DialogSession&) {});  // the box closes itself; the watchdog is there if it does not
  EXPECT_EQ(CallMsgBoxTimer(countdown, u"Thủ công", MB_OK, u"Tandelo"), static_cast<uint32_t>(IDOK));
  watchdog.Finish();
  const std::vector<Tick> ticks = Ticks();
  ASSERT_EQ(ticks.size(), 4u);
  // With manual progress every tick sees the starting position, 4 - 0, since neither the library
  // nor RecordTick moves the bar.
  for (const Tick& tick : ticks) EXPECT_EQ(tick.progress_position, 4);
}

TEST_F(MsgBoxTest, StartCountBeyondTheTimeOutWithoutABarTimesOutAtTheFirstTick) {
  Countdown countdown = Ticking(5, 10, IDCANCEL);
  // start_count 9 is beyond time_out 5; without a bar it is not counted from zero as in the
  // progress case, so the time-out comes at the first tick and Cancel is pressed before any
  // callback.
  countdown.start_count = 9;
  DialogDriver watchdog([](DialogSession&) {});  // the box closes itself; the watchdog is there if it does not
  EXPECT_EQ(CallMsgBoxTimer(countdown, u"Hết giờ ngay", MB_OKCANCEL, u"Tandelo"), static_cast<uint32_t>(IDCANCEL));
  watchdog.Finish();
  EXPECT_EQ(TickCount(), 0u);
}

TEST_F(MsgBoxTest, AMissingDefaultButtonIsReportedInTheBoxWhichStaysOpen) {
  struct Case {
    int32_t button;
    std::u16string message;
  };
  // An OK box has no Retry, no 12 and no 77; the report names the button for Retry and for 12, and
  // falls back to a general message for 77.
  const Case cases[] = {{IDRETRY, u"MsgBox Không tìm được nút [Retry]?"},
                        {12, u"MsgBox Không tìm được nút [YesToAll]?"},
                        {77, u"MsgBox Không tìm được nút bấm?"}};
  for (const Case& c : cases) {
    Countdown countdown = Ticking(1, 10, c.button);
    bool reported = false;
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog box = session.Next();
      if (!box) return;
      reported = box.Expect([&] { return box.Text(kText) == c.message; }, "the missing button message");
      // Several 10 ms ticks pass before the box is checked, so a late press would already have
      // closed it.
      Sleep(50);
      EXPECT_TRUE(box.Open());
      box.Click(IDOK);
    });
    EXPECT_EQ(CallMsgBoxTimer(countdown, u"Nút nào?", MB_OK, u"Tandelo"), static_cast<uint32_t>(IDOK)) << c.button;
    driver.Finish();
    EXPECT_TRUE(reported) << c.button;
  }
}

TEST_F(MsgBoxTest, CountdownBoxForTheDocumentation) {
  // Twenty half-second ticks from a start of 8: the first tick's title shows 20 - 8 - 1 = 11, the
  // moment the screenshot is taken.
  Countdown countdown = Ticking(20, 500, IDYES);
  countdown.show_progress = 1;
  countdown.start_count = 8;
  // Gives the Yes button a TCVN3-coded caption of its own for this box.
  VbaCall("SetButtonText").Long(IDYES).Variant(*Text(Tcvn3(u"&Lưu ngay"))).Procedure();
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    box.Expect([&] { return box.Title().find(u"11") != std::u16string::npos; }, "the first tick");
    box.Screenshot("msgboxtimer-countdown");
    box.Click(IDNO);
  });
  const VbaRecord record = countdown.Record();
  ScopedVariant prompt = Text(Tcvn3(u"Bảng tính chưa được lưu.\nLưu các thay đổi trước khi đóng?"));
  ScopedVariant title = Text(Tcvn3(u"Tandelo - Tự lưu sau %d giây"));
  // Called directly rather than through CallMsgBoxTimer so the text colour and back colour slots
  // can be filled; the icon comes from MB_ICONQUESTION.
  const uint32_t pressed = VbaCall("MsgBoxTimer")
                               .Pointer(record.Data())
                               .Variant(*prompt)
                               .Long(MB_YESNOCANCEL | MB_ICONQUESTION)
                               .Variant(*title)
                               .Long(kStrTcvn3)
                               .Long(static_cast<int32_t>(RGB(0, 51, 153)))
                               .Long(static_cast<int32_t>(RGB(235, 245, 255)))
                               .Long(0)
                               .Scalar();
  driver.Finish();
  EXPECT_EQ(pressed, static_cast<uint32_t>(IDNO));
}

TEST_F(MsgBoxTest, MsgBoxW2ShowsUnicodeAsItIsAndIgnoresItsFourthArgument) {
  std::u16string title, text, ok;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    title = box.Title();
    text = box.Text(kText);
    ok = box.Text(IDOK);
    box.Click(IDOK);
  });
  ScopedVariant prompt = Text(u"Xin chào");
  ScopedVariant caption = Text(u"Chào mừng");
  // MsgBoxW2 takes prompt, buttons, caption and a fourth Long; 12345 there changes nothing, the
  // Unicode texts appear as given and OK is still relabelled.
  EXPECT_EQ(VbaCall("MsgBoxW2").Variant(*prompt).Long(MB_OK).Variant(*caption).Long(12345).Scalar(),
            static_cast<uint32_t>(IDOK));
  driver.Finish();
  EXPECT_EQ(title, u"Chào mừng");
  EXPECT_EQ(text, u"Xin chào");
  EXPECT_EQ(ok, u"&Chấp nhận");
}

TEST_F(MsgBoxTest, NullTextsShowEmpty) {
  std::u16string title = u"?", text = u"?";
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    title = box.Title();
    text = box.Text(kText);
    box.Click(IDOK);
  });
  // Null Variants for both texts still bring up a box, with an empty message.
  EXPECT_EQ(VbaCall("MsgBoxW2").Variant(*Null()).Long(MB_OK).Variant(*Null()).Long(0).Scalar(),
            static_cast<uint32_t>(IDOK));
  driver.Finish();
  EXPECT_EQ(text, u"");
}

// MsgBoxEx takes only prompt, buttons and title, so any coding or relabelling it shows has to come
// from an active hook.
uint32_t CallMsgBoxEx(std::u16string_view prompt, UINT buttons, std::u16string_view title) {
  ScopedVariant p = Text(prompt);
  ScopedVariant t = Text(title);
  return VbaCall("MsgBoxEx").Variant(*p).Long(static_cast<int32_t>(buttons)).Variant(*t).Scalar();
}

TEST_F(MsgBoxTest, MsgBoxExUsesTheActiveHookAndIsPlainWithoutOne) {
  const std::u16string raw_title = Tcvn3(u"Tiêu đề");
  const std::u16string raw_text = Tcvn3(u"Nội dung");
  struct Seen {
    std::u16string title, text, ok;
  } plain, hooked;
  auto look = [](Seen& seen) {
    return [&seen](DialogSession& session) {
      DrivenDialog box = session.Next();
      if (!box) return;
      seen = {box.Title(), box.Text(kText), box.Text(IDOK)};
      box.Click(IDOK);
    };
  };
  {
    // Each driver ends with its block, one per call, so the first is done before the hook starts.
    DialogDriver driver(look(plain));
    EXPECT_EQ(CallMsgBoxEx(raw_text, MB_OK, raw_title), static_cast<uint32_t>(IDOK));
  }
  // The first argument is the coding; the other four are 0 in every call of this test.
  VbaCall("StartHookMsgBox").Long(kStrTcvn3).Long(0).Long(0).Long(0).Long(0).Procedure();
  {
    DialogDriver driver(look(hooked));
    EXPECT_EQ(CallMsgBoxEx(raw_text, MB_OK, raw_title), static_cast<uint32_t>(IDOK));
  }
  VbaCall("StopHookMsgBox").Procedure();
  EXPECT_EQ(plain.title, raw_title);
  EXPECT_EQ(plain.text, raw_text);
  EXPECT_EQ(plain.ok, u"OK");
  EXPECT_EQ(hooked.title, u"Tiêu đề");
  EXPECT_EQ(hooked.text, u"Nội dung");
  EXPECT_EQ(hooked.ok, u"&Chấp nhận");
}

TEST_F(MsgBoxTest, HookAroundVbaMsgBoxConvertsItsTextsAndRelabelsEveryBoxUntilStopped) {
  VbaCall("StartHookMsgBox").Long(0x100 | kStrTcvn3).Long(0).Long(0).Long(0).Long(0).Procedure();
  // GetInputType returns the value as given, high byte included, though only the low byte picks
  // the coding.
  EXPECT_EQ(VbaCall("GetInputType").Scalar(), static_cast<uint32_t>(0x100 | kStrTcvn3));
  struct Seen {
    std::u16string title, text, ok, cancel;
  };
  std::vector<Seen> seen;
  // One driver serves both boxes in turn, waiting for the converted title before it reads the
  // texts.
  DialogDriver driver([&](DialogSession& session) {
    for (int i = 0; i < 2; ++i) {
      DrivenDialog box = session.Next();
      if (!box) return;
      box.Expect([&] { return box.Title() == u"Câu hỏi"; }, "the converted title");
      seen.push_back({box.Title(), box.Text(kText), box.Text(IDOK), box.Text(IDCANCEL)});
      box.Click(i == 0 ? IDOK : IDCANCEL);
    }
  });
  EXPECT_EQ(VbaMsgBox(Tcvn3(u"Tiếp tục chứ?"), MB_OKCANCEL, Tcvn3(u"Câu hỏi")), IDOK);
  EXPECT_EQ(VbaMsgBox(Tcvn3(u"Thật chứ?"), MB_OKCANCEL, Tcvn3(u"Câu hỏi")), IDCANCEL);
  driver.Finish();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, u"Tiếp tục chứ?");
  EXPECT_EQ(seen[1].text, u"Thật chứ?");
  for (const Seen& s : seen) {
    EXPECT_EQ(s.ok, u"&Chấp nhận");
    EXPECT_EQ(s.cancel, u"&Hủy bỏ");
  }

  // Once the hook is stopped, VbaMsgBox shows the raw TCVN3 text and Windows' own OK;
  // MessageBoxObserver answers that box with IDOK and keeps what it showed.
  VbaCall("StopHookMsgBox").Procedure();
  MessageBoxObserver boxes(IDOK);
  VbaMsgBox(Tcvn3(u"Không còn móc"), MB_OKCANCEL, u"Tandelo");
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, Tcvn3(u"Không còn móc"));
  EXPECT_EQ(boxes.Seen()[0].buttons[0].text, u"OK");
}

TEST_F(MsgBoxTest, HookWithEnglishCaptionsLoadsTheEnglishDefaults) {
  // The second argument, 0x101, gives the English default captions in this test, and the buttons
  // stay bold.
  VbaCall("StartHookMsgBox").Long(kStrUnicode).Long(0x101).Long(0).Long(0).Long(0).Procedure();
  std::u16string yes, no;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    yes = box.Text(IDYES);
    no = box.Text(IDNO);
    EXPECT_EQ(DrivenDialog::FontOf(box.Font(IDYES)).lfWeight, FW_BOLD);
    box.Click(IDYES);
  });
  EXPECT_EQ(VbaMsgBox(u"English?", MB_YESNO, u"Tandelo"), IDYES);
  driver.Finish();
  EXPECT_EQ(yes, u"&Yes");
  EXPECT_EQ(no, u"&No");
  ScopedVariant caption;
  // GetButtonText reads back the caption now set for IDYES into a Variant.
  VbaCall("GetButtonText").Long(IDYES).Long(0).IntoVariant(caption.Get());
  EXPECT_EQ(TextOf(*caption), u"&Yes");
}

// A TMsgBoxSetup as VBA lays it out (88 bytes on 32-bit, 128 on x64).
VbaRecord MsgBoxSetup(const VARIANT& icon, COLORREF back_color, COLORREF text_color, HFONT font, uint8_t input_type,
                      const Countdown& countdown) {
  // Icon first, then back colour before text colour, the reverse of MsgBoxW's argument order; the
  // countdown's fields follow at the end, written by the same Fields that builds a standalone
  // timer record.
  return VbaTypeWriter()
      .Variant(icon)
      .Long(static_cast<int32_t>(back_color))
      .Long(static_cast<int32_t>(text_color))
      .LongPtr(font)
      .Byte(input_type)
      .Filler(3)  // alignment, ignored
      .Type(countdown.Fields())
      .Record();
}

TEST_F(MsgBoxTest, HookFromASetupRecordCarriesItsCodingColoursAndCountdown) {
  ScopedVariant disabled = Int(IDCANCEL);
  Countdown countdown = Ticking(2, 100, IDOK);
  countdown.disabled = *disabled;
  // The record's coding byte is 0, yet GetInputType then reads 3: a hook started from a record
  // with coding 0 uses TCVN3.
  const VbaRecord setup = MsgBoxSetup(*Empty(), RGB(220, 255, 220), 0, nullptr, 0, countdown);
  // The bytes are kept to show that starting the hook writes nothing into the caller's record.
  const std::vector<uint8_t> bytes_before = setup.Bytes();
  VbaCall("StartHookMsgBoxEx").Pointer(setup.Data()).Procedure();
  EXPECT_EQ(setup.Bytes(), bytes_before);
  EXPECT_EQ(VbaCall("GetInputType").Scalar(), static_cast<uint32_t>(kStrTcvn3));
  DialogDriver watchdog([](DialogSession&) {});  // the box closes itself; the watchdog is there if it does not
  EXPECT_EQ(VbaMsgBox(Tcvn3(u"Đang chờ"), MB_OKCANCEL, u"Tandelo"), IDOK);
  watchdog.Finish();
  VbaCall("StopHookMsgBox").Procedure();
  const std::vector<Tick> ticks = Ticks();
  ASSERT_EQ(ticks.size(), 2u);
  for (const Tick& tick : ticks) {
    EXPECT_EQ(tick.text, u"Đang chờ");
    // Both ticks see Cancel disabled and the light green background painted, so the whole setup
    // reached the hooked VBA box.
    EXPECT_FALSE(tick.cancel_enabled);
    EXPECT_EQ(tick.background, RGB(220, 255, 220));
  }
}

TEST_F(MsgBoxTest, AHookStartedAgainReplacesTheFirst) {
  VbaCall("StartHookMsgBox").Long(kStrTcvn3).Long(0).Long(0).Long(0).Long(0).Procedure();
  // The second start takes over: the box shows the TCVN3 bytes as given, and the coding reads back
  // as Unicode.
  VbaCall("StartHookMsgBox").Long(kStrUnicode).Long(0).Long(0).Long(0).Long(0).Procedure();
  std::u16string text;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    text = box.Text(kText);
    box.Click(IDOK);
  });
  VbaMsgBox(Tcvn3(u"Một lần"), MB_OK, u"Tandelo");
  driver.Finish();
  EXPECT_EQ(text, Tcvn3(u"Một lần"));  // shown as Unicode input: unchanged
  EXPECT_EQ(VbaCall("GetInputType").Scalar(), static_cast<uint32_t>(kStrUnicode));
}


// A dialog laid out as Windows lays out a message box, with its icon in control 20 (Wine's own
// message box has it in control 1088).
tdl::office::DialogTemplate WindowsStyleBox() {
  using tdl::office::ControlClass;
  // Sizes are in dialog units: control 20 is a static icon, the message uses kText, and OK is the
  // default button.
  tdl::office::DialogTemplate box(u"Windows", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 180, 70);
  box.Control(ControlClass::Static, u"", 20, SS_ICON, 8, 8, 21, 20)
      .Control(ControlClass::Static, u"Nội dung", kText, SS_LEFT, 40, 12, 130, 20)
      .Control(ControlClass::Button, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 48, 50, 14)
      .Control(ControlClass::Button, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 100, 48, 50, 14);
  return box;
}

// Leaves every message to the default dialog handling; the modeless box is closed by destroying
// it, not by commands.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Ends the modal dialog on OK or Cancel, so DialogBoxIndirectParamW returns that ID.
INT_PTR CALLBACK ModalDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wparam));
    return TRUE;
  }
  return FALSE;
}

class ModelessWindowsBox {
 public:
  // template_ is declared before window_, so it is built first and still exists while the window
  // made from it does.
  ModelessWindowsBox()
      : template_(WindowsStyleBox()),
        window_(CreateDialogIndirectParamW(GetModuleHandleW(nullptr), template_.Get(), nullptr, QuietDialogProc, 0)) {}
  ~ModelessWindowsBox() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }
  // STM_GETICON asks control 20 which icon it is showing now.
  HICON Shown() const { return reinterpret_cast<HICON>(SendDlgItemMessageW(window_, 20, STM_GETICON, 0, 0)); }

 private:
  tdl::office::DialogTemplate template_;
  HWND window_;
};

// A file of these bytes in the temporary folder.
std::wstring WriteTemporaryFile(const wchar_t* name, const std::string& bytes) {
  // GetTempPathW returns the folder with a trailing backslash, so the name is appended as it is;
  // CREATE_ALWAYS replaces a file an earlier run left behind, and callers delete the file when
  // done.
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + name;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return path;
}

// A 16x16 icon file of one colour, in the temporary folder.
std::wstring WriteIconFile(const wchar_t* name, COLORREF color) {
  std::vector<uint8_t> bytes;
  auto put16 = [&](uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(static_cast<uint16_t>(v));
    put16(static_cast<uint16_t>(v >> 16));
  };
  // One image: a 40-byte header, 16 x 16 pixels of 4 bytes, and a 1-bit mask of 16 rows padded to
  // 4 bytes each, so 40 + 1024 + 64 = 1128.
  const uint32_t image_size = 40 + 16 * 16 * 4 + 16 * 4;
  put16(0), put16(1), put16(1);                        // icon directory: one image
  bytes.insert(bytes.end(), {16, 16, 0, 0});           // 16x16, no palette
  // The image starts at byte 22: the 6-byte directory header plus one 16-byte entry.
  put16(1), put16(32), put32(image_size), put32(22);  // planes, bits, size, offset
  // The BITMAPINFOHEADER: height 32 counts colour image and mask together, 32 bits per pixel, no
  // compression, and the size of the pixels and mask.
  put32(40), put32(16), put32(32), put16(1), put16(32), put32(0), put32(16 * 16 * 4 + 16 * 4);
  put32(0), put32(0), put32(0), put32(0);
  for (int i = 0; i < 16 * 16; ++i) {
    // Each pixel is stored blue, green, red, then an opaque alpha.
    bytes.insert(bytes.end(), {GetBValue(color), GetGValue(color), GetRValue(color), 0xFF});
  }
  bytes.insert(bytes.end(), 16 * 4, 0);  // mask: all shown
  return WriteTemporaryFile(name, std::string(bytes.begin(), bytes.end()));
}

// wchar_t is 16 bits on Windows, so the code units carry over unchanged.
std::u16string Utf16(const std::wstring& text) { return std::u16string(AsUtf16(text.c_str()), text.size()); }

// Cuts the handle to 32 bits, the width at which the tests pass handles in integer Variants and
// compare ChangeMsgIcon's result.
LONG AsLong(HICON icon) { return static_cast<LONG>(reinterpret_cast<intptr_t>(icon)); }

// GetIconInfo fails once the icon is destroyed; when it succeeds it hands back bitmaps that the
// caller must delete.
bool IconAlive(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return false;
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return true;
}

// Returns the icon handle that was shown, or 0 when none was.
int32_t CallChangeMsgIcon(const VARIANT& icon, HWND dialog) {
  return static_cast<int32_t>(
      VbaCall("ChangeMsgIcon").Variant(icon).Handle(dialog).Scalar());
}

TEST_F(MsgBoxTest, ChangeMsgIconShowsAHandleOrAnIconFileInControl20AndDestroysOnlyTheIconsItLoaded) {
  ModelessWindowsBox box;
  ASSERT_NE(box.Handle(), nullptr);
  // A copy, so the test owns it and can see whether the library destroyed it, which a shared
  // system icon could not show.
  HICON mine = CopyIcon(LoadIconW(nullptr, IDI_WARNING));
  EXPECT_EQ(CallChangeMsgIcon(*Int(AsLong(mine)), box.Handle()), AsLong(mine));
  EXPECT_EQ(box.Shown(), mine);

  const std::wstring path = WriteIconFile(L"tandelo_icon_test.ico", RGB(0, 128, 255));
  // A path to an icon file is loaded and shown; the handle returned belongs to the library.
  const int32_t from_file = CallChangeMsgIcon(*Text(Utf16(path)), box.Handle());
  EXPECT_NE(from_file, 0);
  EXPECT_EQ(AsLong(box.Shown()), from_file);
  EXPECT_TRUE(IconAlive(mine)) << "a handle the caller gave stays the caller's";

  HICON other = CopyIcon(LoadIconW(nullptr, IDI_ERROR));
  EXPECT_EQ(CallChangeMsgIcon(*Int(AsLong(other)), box.Handle()), AsLong(other));
  EXPECT_EQ(box.Shown(), other);
  // Replacing the file's icon destroys it, while the caller's handle survived being replaced
  // above.
  EXPECT_FALSE(IconAlive(reinterpret_cast<HICON>(static_cast<intptr_t>(from_file)))) << "the file's icon is the library's";

  // A text that names no file is an icon resource of the library; it has none of that name.
  EXPECT_EQ(CallChangeMsgIcon(*Text(u"TANDELO_NO_SUCH_ICON"), box.Handle()), 0);
  EXPECT_TRUE(IconAlive(other));
  EXPECT_TRUE(IconAlive(mine));
  EXPECT_EQ(box.Shown(), other) << "nothing was sent for an icon that was not found";

  // Any other Variant is read as a 32-bit handle; only integers are destroyed later.
  HICON third = CopyIcon(LoadIconW(nullptr, IDI_INFORMATION));
  EXPECT_EQ(CallChangeMsgIcon(*Number(AsLong(third)), box.Handle()), AsLong(third));
  EXPECT_EQ(box.Shown(), third);
  // Empty and Null show nothing and return 0, leaving the icon already shown in place.
  EXPECT_EQ(CallChangeMsgIcon(*Empty(), box.Handle()), 0);
  EXPECT_TRUE(IconAlive(third));
  EXPECT_EQ(box.Shown(), third);
  EXPECT_EQ(CallChangeMsgIcon(*Null(), box.Handle()), 0);
  DestroyIcon(third);
  DestroyIcon(other);
  DestroyIcon(mine);

  // A file that holds no icon shows none.
  const std::wstring not_an_icon = WriteTemporaryFile(L"tandelo_not_an_icon.ico", "text");
  // A file holding text rather than an icon returns 0.
  EXPECT_EQ(CallChangeMsgIcon(*Text(Utf16(not_an_icon)), box.Handle()), 0);
  DeleteFileW(not_an_icon.c_str());
  DeleteFileW(path.c_str());
}

TEST_F(MsgBoxTest, ChangeMsgIconLeavesWinesIconControlAlone) {
  const std::wstring path = WriteIconFile(L"tandelo_icon_wine.ico", RGB(255, 0, 0));
  HICON mine = CopyIcon(LoadIconW(nullptr, IDI_WARNING));
  int32_t by_handle = -1, by_file = -1;
  HICON wine_icon_before = nullptr, wine_icon_after = nullptr;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    // Wine's message box has no control 20; its icon lives in control 1088.
    EXPECT_EQ(box.Item(20), nullptr);
    wine_icon_before = reinterpret_cast<HICON>(SendMessageW(box.Item(1088), STM_GETICON, 0, 0));
    // Workbook code would call it from the box's tick callback; the box's thread is in its loop.
    by_handle = CallChangeMsgIcon(*Int(AsLong(mine)), box.Handle());
    // The handle comes back as given and the file gives 0, while control 1088 keeps Wine's icon
    // either way.
    by_file = CallChangeMsgIcon(*Text(Utf16(path)), box.Handle());
    wine_icon_after = reinterpret_cast<HICON>(SendMessageW(box.Item(1088), STM_GETICON, 0, 0));
    box.Click(IDOK);
  });
  // A plain MessageBoxW with an icon and no hook, so only ChangeMsgIcon could touch it.
  MessageBoxW(nullptr, L"Icon", L"Tandelo", MB_OK | MB_ICONQUESTION);
  driver.Finish();
  EXPECT_EQ(by_handle, AsLong(mine));
  EXPECT_EQ(by_file, 0);
  EXPECT_NE(wine_icon_before, nullptr);
  EXPECT_EQ(wine_icon_after, wine_icon_before);
  DeleteFileW(path.c_str());
}

TEST_F(MsgBoxTest, HookFromASetupRecordShowsItsIconFileInAWindowsStyleBox) {
  const std::wstring path = WriteIconFile(L"tandelo_icon_hook.ico", RGB(0, 160, 0));
  ScopedVariant icon = Text(Utf16(path));
  // A setup record with only an icon file and Unicode coding; Countdown{} adds no timer.
  const VbaRecord setup = MsgBoxSetup(*icon, 0, 0, nullptr, kStrUnicode, Countdown{});
  VbaCall("StartHookMsgBoxEx").Pointer(setup.Data()).Procedure();
  HICON shown = nullptr;
  std::u16string ok;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    shown = reinterpret_cast<HICON>(SendMessageW(box.Item(20), STM_GETICON, 0, 0));
    ok = box.Text(IDOK);
    box.Click(IDOK);
  });
  const tdl::office::DialogTemplate layout = WindowsStyleBox();
  // The hook takes this dialog built from the Windows layout, so control 20 gets the file's icon
  // and OK its Vietnamese caption.
  EXPECT_EQ(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), nullptr, ModalDialogProc, 0), IDOK);
  driver.Finish();
  VbaCall("StopHookMsgBox").Procedure();
  EXPECT_EQ(ok, u"&Chấp nhận");
  ASSERT_NE(shown, nullptr);
  // Not the stock application icon, so the file's icon was loaded.
  EXPECT_NE(shown, LoadIconW(nullptr, IDI_APPLICATION));
  EXPECT_FALSE(IconAlive(shown)) << "the icon loaded from the file goes with the box";
  DeleteFileW(path.c_str());
}

TEST_F(MsgBoxTest, AnIconFileThatHoldsNoIconLeavesTheRestOfTheBoxCustomised) {
  const std::wstring path = WriteTemporaryFile(L"tandelo_broken.ico", "not an icon");
  ScopedVariant icon = Text(Utf16(path));
  const VbaRecord setup = MsgBoxSetup(*icon, 0, 0, nullptr, kStrUnicode, Countdown{});
  VbaCall("StartHookMsgBoxEx").Pointer(setup.Data()).Procedure();
  std::u16string ok;
  // Starts at a non-null value so that a null afterwards shows control 20 was asked and had no
  // icon.
  HICON shown = reinterpret_cast<HICON>(1);
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    ok = box.Text(IDOK);
    shown = reinterpret_cast<HICON>(SendMessageW(box.Item(20), STM_GETICON, 0, 0));
    box.Click(IDOK);
  });
  const tdl::office::DialogTemplate layout = WindowsStyleBox();
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), nullptr, ModalDialogProc, 0);
  driver.Finish();
  VbaCall("StopHookMsgBox").Procedure();
  // The failed icon leaves the rest of the hook in force: OK is still relabelled.
  EXPECT_EQ(ok, u"&Chấp nhận");
  EXPECT_EQ(shown, nullptr);
  DeleteFileW(path.c_str());
}

TEST_F(MsgBoxTest, FailuresShowNoBoxAndReturnZero) {
  MessageBoxObserver boxes(IDOK);
  // A prompt holding an array cannot be shown as text; the call returns 0 and no box appears.
  ScopedVariant array = VariantArray({*Int(1)});
  EXPECT_EQ(VbaCall("MsgBoxW").Variant(*array).Long(MB_OK).Variant(*Text(u"t")).Long(2).Long(0).Long(0).Long(0).Scalar(),
            0u);
  ScopedVariant prompt = Text(u"p");
  // Neither a null settings pointer nor a small bad address shows a box; both calls return 0.
  for (const void* settings : {static_cast<const void*>(nullptr), reinterpret_cast<const void*>(0x10)}) {
    EXPECT_EQ(VbaCall("MsgBoxTimer")
                  .Pointer(settings)
                  .Variant(*prompt)
                  .Long(MB_OK)
                  .Variant(*prompt)
                  .Long(2)
                  .Long(0)
                  .Long(0)
                  .Long(0)
                  .Scalar(),
              0u);
  }
  // The observer saw no box from any of the calls above.
  EXPECT_TRUE(boxes.Seen().empty());

  // A setup record that cannot be read starts no hook.
  VbaCall("StartHookMsgBoxEx").Pointer(reinterpret_cast<const void*>(0x10)).Procedure();
  // With no hook started, the VBA box comes out raw, with TCVN3 bytes and Windows' OK.
  VbaMsgBox(Tcvn3(u"Thô"), MB_OK, u"Tandelo");
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, Tcvn3(u"Thô"));
  EXPECT_EQ(boxes.Seen()[0].buttons[0].text, u"OK");
}

// --- Boxes inside boxes, hostile handles, and faults that are not the library's ---

// Shows one nested box from the first tick: VBA's own MsgBox, or the library's MsgBoxW.
struct NestedBox {
  // Static state, since the tick callback has no context argument: library picks which box to
  // show, shown limits it to the first tick, and result keeps what the nested box returned.
  static inline bool library = false;
  static inline bool shown = false;
  static inline int result = 0;
  // Runs on the outer box's thread, so the nested box's modal loop runs inside the outer box's
  // tick.
  static void __stdcall Tick(LONG, HWND, LONG, LONG, LONG) {
    if (shown) return;
    shown = true;
    if (library) {
      result = static_cast<int>(CallMsgBoxW(Tcvn3(u"Hộp trong"), MB_OK, Tcvn3(u"Lồng"), kStrTcvn3));
    } else {
      result = VbaMsgBox(u"Inner", MB_OK, u"Nested");
    }
  }
};

// The outer box counts down while a box shown from its tick is up and after it has gone: its
// state (fonts, timer, texts) is its own, the nested box does not take it over.
TEST_F(MsgBoxTest, ABoxShownFromTheTickLeavesTheCountdownBoxIntact) {
  // Run once with VBA's MsgBox nested and once with the library's MsgBoxW.
  for (const bool library : {false, true}) {
    NestedBox::library = library;
    NestedBox::shown = false;
    NestedBox::result = 0;
    Countdown countdown;
    // Twelve ticks of 150 ms give the driver about 1.8 s to deal with the nested box before the
    // outer one times out.
    countdown.time_out = 12;
    countdown.interval = 150;
    countdown.default_button = IDOK;
    countdown.on_tick = reinterpret_cast<void*>(&NestedBox::Tick);
    struct Seen {
      std::u16string nested_title, nested_ok;
      DWORD font_type_after = 0;
      bool closed_itself = false;
    } seen;
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog outer = session.Next();
      if (!outer) return;
      // The second box Next yields is the one shown from the first tick.
      DrivenDialog nested = session.Next();
      if (!nested) return;
      nested.Expect([&] { return !nested.Title().empty(); }, "the nested title");
      seen.nested_title = nested.Title();
      seen.nested_ok = nested.Text(IDOK);
      nested.Click(IDOK);
      // Waits on the outer box until the nested one is gone, then checks the outer message font is
      // still a live font.
      outer.Expect([&] { return !nested.Open(); }, "the nested box to close");
      seen.font_type_after = outer.Open() ? GetObjectType(outer.Font(kText)) : 0;
      // Waits up to 15 seconds for the outer countdown to end by itself.
      seen.closed_itself = outer.Expect([&] { return !outer.Open(); }, "the outer box to time out", 15000);
    });
    const uint32_t pressed = CallMsgBoxTimer(countdown, u"Ngoài %d", MB_OKCANCEL, u"Đếm ngược");
    driver.Finish();
    EXPECT_EQ(pressed, static_cast<uint32_t>(IDOK)) << "library " << library;
    EXPECT_EQ(NestedBox::result, IDOK);
    EXPECT_TRUE(seen.closed_itself);
    EXPECT_EQ(seen.font_type_after, static_cast<DWORD>(OBJ_FONT)) << "the outer box's font is still alive";
    if (library) {
      EXPECT_EQ(seen.nested_title, u"Lồng") << "a nested library box is customised by its own call";
      EXPECT_EQ(seen.nested_ok, u"&Chấp nhận");
    } else {
      EXPECT_EQ(seen.nested_title, u"Nested") << "VBA's box inside the library's is left alone";
      EXPECT_EQ(seen.nested_ok, u"OK");
    }
  }
}

// A workbook hook serves one box at a time: a box from its box's tick is left alone by it (VBA's
// MsgBox stays plain, a MsgBoxW is customised by its own call and does not end the hook whose box
// is still up), the hooked box counts on, and the next box afterwards is taken afresh.
TEST_F(MsgBoxTest, AWorkbookHookLeavesABoxFromItsTickAloneAndTakesTheNextBoxAfresh) {
  for (const bool library : {false, true}) {
    NestedBox::library = library;
    NestedBox::shown = false;
    Countdown countdown;
    countdown.time_out = 10;
    countdown.interval = 150;
    countdown.default_button = IDOK;
    countdown.on_tick = reinterpret_cast<void*>(&NestedBox::Tick);
    // A hook from a setup record with TCVN3 coding and a ten-tick countdown whose first tick shows
    // the nested box.
    const VbaRecord setup = MsgBoxSetup(*Empty(), 0, 0, nullptr, kStrTcvn3, countdown);
    VbaCall("StartHookMsgBoxEx").Pointer(setup.Data()).Procedure();
    std::u16string nested_title, next_title;
    bool closed_itself = false;
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog outer = session.Next();
      if (!outer) return;
      DrivenDialog nested = session.Next();
      if (!nested) return;
      nested.Expect([&] { return !nested.Title().empty(); }, "the nested title");
      nested_title = nested.Title();
      nested.Click(IDOK);
      closed_itself = outer.Expect([&] { return !outer.Open(); }, "the hooked box to time out", 15000);
      // The third box is the second VbaMsgBox, shown after the hooked one closed; its title must
      // arrive converted.
      DrivenDialog next = session.Next();
      if (!next) return;
      next.Expect([&] { return next.Title() == u"Sau đó"; }, "the next box's converted title");
      next_title = next.Title();
      next.Click(IDOK);
    });
    EXPECT_EQ(VbaMsgBox(Tcvn3(u"Đếm"), MB_OKCANCEL, Tcvn3(u"Trước")), IDOK);
    NestedBox::shown = true;  // no nested box from the next one
    EXPECT_EQ(VbaMsgBox(Tcvn3(u"Lần sau"), MB_OKCANCEL, Tcvn3(u"Sau đó")), IDOK);
    driver.Finish();
    VbaCall("StopHookMsgBox").Procedure();
    EXPECT_TRUE(closed_itself) << "library " << library;
    EXPECT_EQ(nested_title, library ? u"Lồng" : u"Nested") << "library " << library;
    EXPECT_EQ(next_title, u"Sau đó") << "library " << library;
  }
}

// A tick callback declared with three arguments instead of five removes too few bytes: the
// countdown stops and the user is told, instead of running on with the stack pointer off.
int g_wrong_ticks = 0;
// Under __stdcall the callee removes its own arguments: this one removes three, 12 bytes on
// 32-bit, where five were pushed.
void __stdcall WrongTick(LONG, HWND, LONG) { ++g_wrong_ticks; }

TEST_F(MsgBoxTest, ATickCallbackWithTheWrongArgumentsStopsTheCountdownAndIsReported) {
  g_wrong_ticks = 0;
  Countdown countdown;
  countdown.time_out = 3;
  countdown.interval = 100;
  countdown.default_button = IDOK;
  countdown.on_tick = reinterpret_cast<void*>(&WrongTick);
#if defined(_WIN64)
  // x64 has one calling convention, in which the caller removes the arguments: a callback declared
  // with fewer leaves the stack as it found it, and the countdown runs to its end.
  DialogDriver watchdog([](DialogSession&) {});  // the box closes itself; the watchdog is there if it does not
  EXPECT_EQ(CallMsgBoxTimer(countdown, u"Sai", MB_OKCANCEL, u"OnTick"), static_cast<uint32_t>(IDOK));
  watchdog.Finish();
  EXPECT_EQ(g_wrong_ticks, 3);
  // What follows is the 32-bit case.
  return;
#endif
  std::u16string report_title, report_text;
  bool stayed_open = false;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    // The second box is the library's report of the bad callback.
    DrivenDialog report = session.Next();
    if (!report) return;
    report_title = report.Title();
    report_text = report.Text(kText);
    report.Click(IDOK);
    box.Expect([&] { return !report.Open(); }, "the report to close");
    Sleep(800);  // the countdown would have pressed OK by now
    stayed_open = box.Open();
    box.Click(IDCANCEL);
  });
  const uint32_t pressed = CallMsgBoxTimer(countdown, u"Sai", MB_OKCANCEL, u"OnTick");
  driver.Finish();
  // The callback ran once; the countdown then stopped and the user closed the box with Cancel.
  EXPECT_EQ(g_wrong_ticks, 1);
  EXPECT_EQ(report_title, u"Loi OnTick");
  EXPECT_NE(report_text.find(u"OnTick"), std::u16string::npos);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(pressed, static_cast<uint32_t>(IDCANCEL));
}

// A fault in the library's own code while its box is up (here reading the default value of an
// icon object that faults, at the box's activation) is contained by the box's own guard, near
// the fault: the box stays up and closes through its modal loop, and the hook serves on.
TEST_F(MsgBoxTest, AFaultInTheLibrarysOwnCodeWhileTheBoxIsUpIsContainedByTheBox) {
  // An object set to fault, passed as the setup's icon; its Variant goes out of scope once the
  // hook has started.
  MisbehavingObject object(FaultOnWrite);
  {
    ScopedVariant icon(ObjectVariant(&object));
    const VbaRecord setup = MsgBoxSetup(*icon, 0, 0, nullptr, kStrTcvn3, Countdown{});
    VbaCall("StartHookMsgBoxEx").Pointer(setup.Data()).Procedure();
  }
  std::u16string text;
  DialogDriver driver([&](DialogSession& session) {
    // Two boxes in a row: the second shows the hook still serves after the first box met the
    // fault.
    for (int i = 0; i < 2; ++i) {
      DrivenDialog box = session.Next();
      if (!box) return;
      box.Expect([&] { return box.Text(kText) == u"Vẫn chạy"; }, "the converted text");
      text = box.Text(kText);
      box.Click(IDOK);
    }
  });
  EXPECT_EQ(VbaMsgBox(Tcvn3(u"Vẫn chạy"), MB_OKCANCEL, u"Tandelo"), IDOK);
  EXPECT_EQ(VbaMsgBox(Tcvn3(u"Vẫn chạy"), MB_OKCANCEL, u"Tandelo"), IDOK);
  driver.Finish();
  EXPECT_EQ(text, u"Vẫn chạy");
  VbaCall("StopHookMsgBox").Procedure();
}

// A font handle whose 32-bit value has its top bit set (the top bits count reuses of a handle
// slot); none when the system does not hand one out within a bounded number of tries.
HFONT FontWithTopBitSet() {
  // Creates and deletes fonts until one's handle has bit 31 set, for at most 200000 tries; the
  // caller owns the font returned.
  for (int i = 0; i < 200000; ++i) {
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    if ((reinterpret_cast<uintptr_t>(font) & 0x80000000u) != 0) return font;
    DeleteObject(font);
  }
  return nullptr;
}

// Only a font is taken as the caller's font, and the library deletes none of the caller's handles:
// a brush given as the font is neither used nor deleted, a font serves box after box.
TEST_F(MsgBoxTest, CallerHandlesAreCheckedAndNeverDeleted) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HFONT font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Courier New");
  HFONT top_bit = FontWithTopBitSet();
  struct Case {
    const char* what;
    HANDLE given;
    bool is_font;
  };
  // A brush given as the font, a font, the same font in a second box, and, when one was found, a
  // font with the top bit set.
  std::vector<Case> cases = {{"brush", brush, false}, {"font", font, true}, {"the same font again", font, true}};
  if (top_bit != nullptr) cases.push_back({"font with the top bit set", top_bit, true});
  for (const Case& c : cases) {
    HFONT shown = nullptr;
    std::u16string face;
    DialogDriver driver([&](DialogSession& session) {
      DrivenDialog box = session.Next();
      if (!box) return;
      shown = box.Font(kText);
      face = AsUtf16(DrivenDialog::FontOf(shown).lfFaceName);
      box.Click(IDOK);
    });
    CallMsgBoxW(u"Tay cầm", MB_OK, u"Tandelo", kStrUnicode, 0, 0, static_cast<HFONT>(c.given));
    driver.Finish();
    // A real font becomes the message font and survives; the brush is passed over for Tahoma and
    // is still a brush afterwards.
    if (c.is_font) {
      EXPECT_EQ(shown, c.given) << c.what;
      EXPECT_EQ(GetObjectType(c.given), static_cast<DWORD>(OBJ_FONT)) << c.what;
    } else {
      EXPECT_NE(shown, static_cast<HFONT>(c.given)) << c.what;
      EXPECT_EQ(face, u"Tahoma") << c.what;
      EXPECT_EQ(GetObjectType(c.given), static_cast<DWORD>(OBJ_BRUSH)) << c.what;
    }
  }
  // Reported only after the other cases have run, so a missing handle does not hide their results.
  if (top_bit == nullptr) ADD_FAILURE() << "no font handle with the top bit set came within the tries";
  DeleteObject(brush);
  DeleteObject(font);
  if (top_bit != nullptr) DeleteObject(top_bit);
}

// MsgBoxEx without a hook shows its texts as they are and keeps nothing: the next hooked box
// converts its own texts.
TEST_F(MsgBoxTest, MsgBoxExWithoutAHookLeavesNothingForTheNextBox) {
  {
    // The observer closes the unhooked box, and its scope ends before the hook starts.
    MessageBoxObserver boxes(IDOK);
    CallMsgBoxEx(Tcvn3(u"Cũ"), MB_OK, Tcvn3(u"Tiêu đề cũ"));
    ASSERT_EQ(boxes.Seen().size(), 1u);
  }
  VbaCall("StartHookMsgBox").Long(kStrTcvn3).Long(0).Long(0).Long(0).Long(0).Procedure();
  std::u16string title, text;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    // Waits until the message shows this box's own converted text.
    box.Expect([&] { return box.Text(kText) == u"Mới"; }, "the new box's own text");
    title = box.Title();
    text = box.Text(kText);
    box.Click(IDOK);
  });
  VbaMsgBox(Tcvn3(u"Mới"), MB_OK, Tcvn3(u"Tiêu đề mới"));
  driver.Finish();
  EXPECT_EQ(title, u"Tiêu đề mới");
  EXPECT_EQ(text, u"Mới");
}

// An owner window whose procedure faults on a message posted to it while the library's box is up.
// The fault is the host's: its own handler (here one around the call, that mends the faulting
// read and lets it run on) must get it, and no jump may leave MessageBoxW's modal loop. A 32-bit
// case: x64 has no chain of handler registrations on the stack for a host to put one on (its
// handlers are found through the unwind tables of the code on the stack).
#if !defined(_WIN64)
constexpr UINT kFaultMessage = WM_APP + 7;
// Counts the faults the owner procedure raises; g_mended_value is what the host's handler makes
// the faulting read load instead.
int g_owner_faults = 0;
volatile int g_mended_value = 42;

// The posted message reaches this procedure through the dispatch in the box's modal loop, which
// runs on the same thread.
LRESULT CALLBACK FaultingOwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kFaultMessage) {
    ++g_owner_faults;
    int value;
    __asm__ volatile("xorl %%eax, %%eax\n\tmovl (%%eax), %%eax" : "=a"(value));  // reads address 0
    return value;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The host's handler: a registration on the thread's exception chain for the time of a call.
struct HostHandler {
  // Laid out as a registration record of the 32-bit exception chain: the link to the previous
  // registration first, then the handler.
  HostHandler* previous;
  void* handler;
  static inline int seen = 0;
  static EXCEPTION_DISPOSITION __cdecl Handle(EXCEPTION_RECORD* record, void*, CONTEXT* context, void*) {
    // Anything but an access violation, and any call with the unwinding flag bits set, is passed
    // on down the chain.
    if ((record->ExceptionFlags & 0x6) != 0 || record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) {
      return ExceptionContinueSearch;
    }
    ++seen;
    // Points EAX at g_mended_value and resumes at the faulting instruction, which this time loads
    // 42, the value the owner procedure returns.
    context->Eax = static_cast<DWORD>(reinterpret_cast<uintptr_t>(&g_mended_value));
    return ExceptionContinueExecution;
  }
  HostHandler() : handler(reinterpret_cast<void*>(&Handle)) {
    // fs:0 holds the head of the thread's chain; the old head is saved as the link and this object
    // put in its place.
    __asm__ volatile("movl %%fs:0, %0" : "=r"(previous));
    __asm__ volatile("movl %0, %%fs:0" : : "r"(this) : "memory");
  }
  // Restores the saved head, so registrations must end in reverse order of their start, as block
  // scope gives.
  ~HostHandler() { __asm__ volatile("movl %0, %%fs:0" : : "r"(previous) : "memory"); }
};

// The window procedure a newly made dialog gets; a hook that swapped dialog procedures at creation
// would change it, so the test compares it before and after the box.
WNDPROC DialogProcedureOfANewDialog() {
  const tdl::office::DialogTemplate layout = WindowsStyleBox();
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), nullptr, QuietDialogProc, 0);
  const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(dialog, GWLP_WNDPROC));
  DestroyWindow(dialog);
  return procedure;
}

TEST_F(MsgBoxTest, AFaultInTheOwnersCodeDuringTheBoxIsTheHostsAndTheModalLoopRunsOn) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = FaultingOwnerProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"TandeloFaultingOwner";
  RegisterClassW(&window_class);
  HWND owner = CreateWindowExW(0, window_class.lpszClassName, L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400,
                               300, nullptr, nullptr, window_class.hInstance, nullptr);
  // The owner is made active before the box comes up, and the driver checks it is disabled while
  // the box is shown.
  SetActiveWindow(owner);
  const WNDPROC plain_procedure = DialogProcedureOfANewDialog();
  g_owner_faults = 0;
  HostHandler::seen = 0;
  bool owner_disabled_while_up = false;
  bool open_after_fault = false;
  DialogDriver driver([&](DialogSession& session) {
    DrivenDialog box = session.Next();
    if (!box) return;
    owner_disabled_while_up = IsWindowEnabled(owner) == FALSE;
    // The message is posted, not sent, so it waits in the queue until the box's modal loop
    // dispatches it.
    PostMessageW(owner, kFaultMessage, 0, 0);
    box.Expect([&] { return g_owner_faults > 0; }, "the owner's fault");
    box.Settle();
    open_after_fault = box.Open();
    box.Click(IDOK);
  });
  uint32_t pressed = 0;
  {
    // The registration covers the whole call, so a fault raised inside the modal loop can reach
    // it.
    const HostHandler host;
    pressed = CallMsgBoxW(u"Chủ sở hữu lỗi", MB_OKCANCEL, u"Tandelo", kStrUnicode);
  }
  driver.Finish();
  EXPECT_EQ(g_owner_faults, 1);
  EXPECT_EQ(HostHandler::seen, 1) << "the host's own handler got its fault";
  EXPECT_TRUE(owner_disabled_while_up);
  EXPECT_TRUE(open_after_fault);
  EXPECT_EQ(pressed, static_cast<uint32_t>(IDOK)) << "the box closed normally, through its own loop";
  // The owner is enabled again only because the modal loop ended through its own cleanup.
  EXPECT_TRUE(IsWindowEnabled(owner)) << "the modal loop's cleanup ran";
  EXPECT_EQ(DialogProcedureOfANewDialog(), plain_procedure) << "the box's hook is gone";
  DestroyWindow(owner);
  UnregisterClassW(window_class.lpszClassName, window_class.hInstance);
}
#endif

}  // namespace
