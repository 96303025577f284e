// The UserForm double with controls of each kind: real child windows in their colours, reached by
// position and name through Controls, recoloured through BackColor and ForeColor, laid out to the
// form's width, and all of it released with the form.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/double/dispatch_call.h"
#include "tests/double/userform.h"

namespace {

using namespace tdl;
using namespace tdl::office;

// The colour of the brush the form hands a control's window to paint with.
COLORREF PaintColour(HWND form, HWND control, UINT message) {
  // The DC is the control's own, as Windows passes it with a WM_CTLCOLOR* message; it is released
  // before the brush is read, since only the brush handle is needed afterwards.
  HDC dc = GetDC(control);
  // Sends the form the message Windows sends a parent before a child paints, with the control's DC
  // and window; the form answers with a brush carried in the LRESULT.
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(form, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  ReleaseDC(control, dc);
  LOGBRUSH info{};
  // No brush, or a handle GetObjectW cannot read as a LOGBRUSH, gives CLR_INVALID, so the test
  // fails instead of comparing garbage.
  if (brush == nullptr || GetObjectW(brush, sizeof info, &info) == 0) return CLR_INVALID;
  return info.lbColor;
}

std::u16string ClassOf(HWND window) {
  // Zero-filled so the name stays terminated even if GetClassNameW writes nothing; wchar_t and
  // char16_t are both 16-bit on Windows, so the cast keeps the text.
  wchar_t text[64] = {};
  GetClassNameW(window, text, 64);
  return reinterpret_cast<const char16_t*>(text);
}

TEST(UserFormDouble, EachControlHasAWindowOfItsKindInItsColours) {
  // Counted before the form exists and checked after its scope closes, so every object the form
  // and its controls create must be released with the form.
  const long before = LiveObjects();
  {
    Shared<UserForm> form = MakeShared<UserForm>(FormClass::DFrame, u"Invoice", SampleFormControls());
    const std::vector<FormControlSpec> specs = SampleFormControls();
    // Controls keep the order of their specs, so index i of the form pairs with specs[i] below.
    ASSERT_EQ(form->ControlCount(), specs.size());
    const std::pair<const char16_t*, const char16_t*> classes[] = {
        {u"Label", u"Static"},        {u"TextBox", u"Edit"},       {u"ComboBox", u"ComboBox"},
        {u"ListBox", u"ListBox"},     {u"CheckBox", u"Button"},    {u"OptionButton", u"Button"},
        {u"Frame", u"Button"},        {u"CommandButton", u"Button"},
    };
    for (size_t i = 0; i < specs.size(); ++i) {
      SCOPED_TRACE(host::Utf8(specs[i].name));
      const FormControl& control = form->ControlAt(i);
      EXPECT_EQ(control.ControlType(), specs[i].type);
      EXPECT_EQ(GetParent(control.Window()), form->Window());
      for (const auto& [type, class_name] : classes) {
        // A type missing from the table gets no class check; each listed type is expected in a
        // window of that system class.
        if (specs[i].type == type) {
          EXPECT_EQ(ClassOf(control.Window()), class_name);
        }
      }
      // WM_CTLCOLORSTATIC is sent for every kind, so each control's back colour is expected in the
      // form's answer to that one message.
      EXPECT_EQ(PaintColour(form->Window(), control.Window(), WM_CTLCOLORSTATIC), ColorOf(specs[i].back_color));
    }
  }
  EXPECT_EQ(LiveObjects(), before);
}

TEST(UserFormDouble, ControlsAreReachedByPositionAndNameAndRecoloured) {
  Shared<UserForm> form = MakeShared<UserForm>(FormClass::DFrame, u"Invoice", SampleFormControls());
  IDispatch* f = form.Get();
  Outcome controls = Get(f, u"Controls");
  EXPECT_EQ(LongResult(Get(ObjectOf(controls), u"Count")), 8);
  // Item takes a zero-based position: 0 gives the first spec, and 8 on a Count of 8 is out of
  // range and comes back as DISP_E_EXCEPTION.
  Outcome first = Get(ObjectOf(controls), u"Item", {Pos(LongValue(0))});
  EXPECT_EQ(TextResult(Get(ObjectOf(first), u"Name")), u"Label1");
  Outcome named = Get(ObjectOf(controls), u"Item", {Pos(TextValue(u"textbox1"))});
  // A name reaches the very object ControlAt(1) holds, compared by IDispatch pointer.
  EXPECT_EQ(ObjectOf(named), static_cast<IDispatch*>(&form->ControlAt(1)));
  EXPECT_EQ(Get(ObjectOf(controls), u"Item", {Pos(LongValue(8))}).hr, DISP_E_EXCEPTION);

  // The pane colour of Office 2007, on the form and on a control.
  const LONG pane = 0xF7E7D6;
  EXPECT_EQ(Put(f, u"BackColor", LongValue(pane)).hr, S_OK);
  EXPECT_EQ(LongResult(Get(f, u"BackColor")), pane);
  LOGBRUSH info{};
  // The form's own background brush must carry the new colour, not only the property.
  GetObjectW(form->BackgroundBrush(), sizeof info, &info);
  EXPECT_EQ(info.lbColor, static_cast<COLORREF>(pane));
  EXPECT_EQ(Put(ObjectOf(first), u"BackColor", LongValue(pane)).hr, S_OK);
  EXPECT_EQ(LongResult(Get(ObjectOf(first), u"BackColor")), pane);
  EXPECT_EQ(PaintColour(form->Window(), form->ControlAt(0).Window(), WM_CTLCOLORSTATIC), static_cast<COLORREF>(pane));
  // A system colour is painted as the system's.
  EXPECT_EQ(Put(ObjectOf(first), u"BackColor", LongValue(static_cast<LONG>(0x80000005))).hr, S_OK);
  // Compared with the live system colour, so the expected value follows the session rather than a
  // fixed number.
  EXPECT_EQ(PaintColour(form->Window(), form->ControlAt(0).Window(), WM_CTLCOLORSTATIC), GetSysColor(COLOR_WINDOW));
  // Non-ASCII text must round-trip through Caption unchanged.
  EXPECT_EQ(Put(ObjectOf(first), u"Caption", TextValue(u"Khách hàng")).hr, S_OK);
  EXPECT_EQ(TextResult(Get(ObjectOf(first), u"Caption")), u"Khách hàng");
}

TEST(UserFormDouble, ControlsFollowTheFormsWidth) {
  Shared<UserForm> form = MakeShared<UserForm>(FormClass::DFrame, u"Invoice", SampleFormControls());
  for (int width : {400, 244, 600}) {
    SCOPED_TRACE(width);
    // Only the size changes, so the form must lay its controls out again on resize alone.
    SetWindowPos(form->Window(), nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(form->Window(), &client);
    RECT control{};
    GetWindowRect(form->ControlAt(1).Window(), &control);
    // The second control is expected to be the client width less 20 at each size, e.g. a client
    // right edge of 228 gives a width of 208.
    EXPECT_EQ(control.right - control.left, client.right - 20);
  }
}

}  // namespace
