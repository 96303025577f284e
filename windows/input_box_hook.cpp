/*
 * Customises VBA's InputBox dialogs while a hook is active. StartInputBoxHook turns the caller's
 * setup record into owned settings, installs an InputBoxHook through the shared BoxHook machinery
 * and keeps it in a static slot. For each box the hook takes, Customise makes an InputBoxDialog.
 * That dialog converts the title and prompt on first paint, relabels buttons, applies colours,
 * centres the box and, once per hook, lays a Unicode rich edit over the dialog's own edit. OK
 * copies the edit's text into the hook's answer. StopInputBoxHook empties the slot, dropping the
 * hook, and hands the answer back.
 */
#include "windows/input_box_hook.h"

#include <richedit.h>

#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

#include "frame/boundary.h"
#include "frame/text.h"
#include "windows/core/input_coding.h"
#include "windows/dialog_countdown.h"
#include "windows/dialog_handles.h"
#include "windows/box_hook.h"
#include "windows/customised_dialog.h"
#include "windows/dialog_text.h"
#include "windows/library_exports.h"
#include "windows/window_search.h"

namespace tdl {
namespace {

// EditText cuts longer answers to this many UTF-16 units, so a 300-unit entry comes back as its
// first 254.
constexpr std::size_t kLongestAnswer = 254;
// RelabelButton reads at most this many characters plus the terminator, which is enough to compare
// against the three default labels.
constexpr int kLongestButtonText = 31;
constexpr LONG kTickWithoutInterval = 1000;

// What the setup record asked for, converted and copied.
struct InputBoxSettings {
  int input_coding = 0;
  std::u16string caption_ok;
  std::u16string caption_cancel;
  std::u16string caption_help;
  std::vector<int> disabled_buttons;
  std::u16string password;
  COLORREF back_color = 0;
  COLORREF text_color = 0;
  bool center_vertical = false;
  bool center_horizontal = false;
  LONG interval = 0;
  LONG time_out = 0;
  LONG default_button = 0;
  LONG counter_control = 0;
  TMsgTimerProc on_tick = nullptr;
};

// Any caption that is not a BSTR (Empty, Missing, a number) becomes empty, and RelabelButton
// leaves a button's label alone for an empty caption.
std::u16string CaptionOf(const VARIANT& caption, int input_coding) {
  if (V_VT(&caption) != VT_BSTR) return {};
  return ConvertInputText(BstrView(V_BSTR(&caption)), input_coding);
}

// Every value is converted into owned strings and plain fields, so the dialogs never point into
// the caller's record; of the password text, only its first unit is used later.
InputBoxSettings SettingsFrom(const TInputBoxSetup& setup, int input_coding) {
  InputBoxSettings settings;
  settings.input_coding = input_coding;
  settings.caption_ok = CaptionOf(setup.CaptionOK, input_coding);
  settings.caption_cancel = CaptionOf(setup.CaptionCancel, input_coding);
  settings.caption_help = CaptionOf(setup.CaptionHelp, input_coding);
  settings.disabled_buttons = NamedControls(setup.DisabledButtons);
  if (setup.PasswordChar != nullptr) settings.password = AsUtf16(setup.PasswordChar);
  settings.back_color = setup.BackColor;
  settings.text_color = setup.TextColor;
  settings.center_vertical = setup.CenterVertical != 0;
  settings.center_horizontal = setup.CenterHorizontal != 0;
  settings.interval = setup.Interval;
  settings.time_out = setup.TimeOut;
  settings.default_button = setup.DefaultButton;
  settings.counter_control = setup.CounterControl;
  settings.on_tick = setup.OnTick;
  // A tick callback without an interval ticks every second.
  if (settings.on_tick != nullptr && settings.interval == 0) settings.interval = kTickWithoutInterval;
  return settings;
}

// Reads the whole text first and then truncates, so the limit applies however long the edit's
// content is.
std::u16string EditText(HWND edit) {
  std::u16string text = FullWindowText(edit);
  if (text.size() > kLongestAnswer) text.resize(kLongestAnswer);
  return text;
}

// What a hook keeps across the boxes it takes: the answer, which survives the box until
// StopHookInputBox reads it, and the steps done once per hook.
class InputBoxHook;

// The title and prompt of the box on screen, converted when they are first painted.
struct ShownTexts {
  std::u16string title;
  std::u16string prompt;
  bool title_taken = false;
  bool prompt_taken = false;
  bool title_has_count = false;
  bool prompt_has_count = false;
};

// One function-local static kind shared by every InputBoxHook and passed to BoxHook::HookCall, so
// the hook procedure finds the hook that is currently installed.
BoxHook::Kind& InputBoxHooks() {
  static BoxHook::Kind hooks;
  return hooks;
}

CountdownSettings CountdownOf(const InputBoxSettings& settings) {
  CountdownSettings c;
  c.disabled_buttons = settings.disabled_buttons;
  c.time_out = settings.time_out;
  c.interval = settings.interval;
  c.default_button = settings.default_button;
  c.counter_control = settings.counter_control;
  c.on_tick = settings.on_tick;
  return c;
}

class InputBoxHook : public BoxHook {
 public:
  // The font is borrowed from the setup record and is never deleted here.
  InputBoxHook(InputBoxSettings settings, HFONT font)
      : BoxHook(InputBoxHooks()), settings_(std::move(settings)), font_(font) {}

  const InputBoxSettings& Settings() const { return settings_; }
  HFONT Font() const { return font_; }
  std::u16string answer;
  bool edit_made = false;  // the Unicode edit is made once per hook
  bool activated = false;  // the activation steps are done once per hook

 protected:
  std::unique_ptr<CustomisedDialog> Customise() override;

 private:
  InputBoxSettings settings_;
  HFONT font_;  // the caller's
};

// One customised input box.
class InputBoxDialog : public CustomisedDialog {
 public:
  // The settings are copied into the box, so it keeps working after the hook is dropped.
  // activated_ starts from the hook's flag, so a second box under the same hook starts already
  // marked activated.
  explicit InputBoxDialog(InputBoxHook* hook)
      : CustomisedDialog(hook, hook->Font(), CountdownOf(hook->Settings()), false),
        input_hook_(hook),
        settings_(hook->Settings()) {
    activated_ = hook->activated;
  }

 protected:
  // Returns true only for colour messages that chose a brush, with the brush in `result`; every
  // other message returns false after its side effects.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    switch (message) {
      case WM_CREATE:
        // The countdown starts as the box is created, and only when an interval was set or implied
        // by a tick callback.
        if (countdown_.interval > 0) StartCountdown(0);
        return false;
      case WM_COMMAND:
        OnCommand(wparam);
        return false;
      case WM_SHOWWINDOW:
        OnShowWindow();
        return false;
      case WM_CTLCOLOREDIT:
        // own_edit_ is set on the first WM_CTLCOLOREDIT, so the overlay step runs at most once per
        // box.
        if (own_edit_ == nullptr) OnFirstEditColour(reinterpret_cast<HWND>(lparam));
        return false;
      case WM_CTLCOLORDLG:
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORSTATIC: {
        HBRUSH brush = OnControlColour(message, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
        result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
      }
      default:
        return false;
    }
  }

  void OnFirstActivation() override {
    DisableNamedButtons();
    activated_ = true;
    if (InputBoxHook* hook = Hook()) hook->activated = true;
  }

  // Each tick formats from the stored converted text rather than from the window, so the
  // placeholder is still there on the next tick.
  void ShowTick(LONG remaining) override {
    if (texts_.title_has_count) SetTextThroughDefaultProcedure(dialog_, FormatCount(texts_.title, remaining));
    if (texts_.prompt_has_count) SetControlTextRedrawn(dialog_, kInputBoxPrompt, FormatCount(texts_.prompt, remaining));
  }

  void ShowMissingButton(const std::u16string& text) override {
    SetControlTextRedrawn(dialog_, kInputBoxPrompt, text);
  }

  // Clearing both handles makes a late WM_COMMAND read no destroyed window.
  void OnDestroy() override {
    if (unicode_edit_ != nullptr) DestroyWindow(unicode_edit_);
    unicode_edit_ = nullptr;
    own_edit_ = nullptr;
  }

 private:
  // The hook that took this box, while it is active.
  InputBoxHook* Hook() const { return hook_ != nullptr ? input_hook_ : nullptr; }

  // EM_SETPASSWORDCHAR takes one character, so only the first UTF-16 unit of the password setting
  // is used.
  void GivePasswordCharacter(HWND edit) const {
    if (!settings_.password.empty()) SendMessageW(edit, EM_SETPASSWORDCHAR, settings_.password[0], 0);
  }

  // A high word of 0 is a button click or menu command. Any click stops a running countdown. OK
  // stores the Unicode edit's text, or the own edit's when no overlay was made; Cancel, Help and
  // any other command clear the answer.
  void OnCommand(WPARAM wparam) {
    if (HIWORD(wparam) != 0) return;
    if (timer_.Running()) {
      timer_.Kill();
      elapsed_ = 0;
    }
    InputBoxHook* hook = Hook();
    if (hook == nullptr) return;
    if (LOWORD(wparam) == IDOK) {
      hook->answer = EditText(unicode_edit_ != nullptr ? unicode_edit_ : own_edit_);
    } else {
      hook->answer.clear();
    }
  }

  // For example, an owner 1000 wide with a box 400 wide gives left = owner.left + 300. A box wider
  // than an owner at x 0 would go negative and is clamped to 0.
  void OnShowWindow() {
    RECT box{};
    GetWindowRect(dialog_, &box);
    RECT owner{};
    GetWindowRect(GetWindow(dialog_, GW_OWNER), &owner);
    LONG left = box.left;
    LONG top = box.top;
    if (settings_.center_horizontal) left = owner.left + ((owner.right - owner.left) - (box.right - box.left)) / 2;
    if (settings_.center_vertical) top = owner.top + ((owner.bottom - owner.top) - (box.bottom - box.top)) / 2;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    SetWindowPos(dialog_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }

  // The dialog's own edit asks for its colours: the Unicode edit goes over it, once per hook.
  void OnFirstEditColour(HWND edit) {
    // Set before anything else, so that later colour messages skip this method even when the
    // overlay is not made.
    own_edit_ = edit;
    InputBoxHook* hook = Hook();
    if (hook == nullptr || hook->edit_made) {
      // A later box under the same hook keeps its own edit.
      GivePasswordCharacter(edit);
      return;
    }
    hook->edit_made = true;
    RECT rect{};
    GetWindowRect(edit, &rect);
    // The own edit's screen rectangle is passed in, and CreateUnicodeEdit maps its corner to the
    // dialog's client coordinates.
    unicode_edit_ = CreateUnicodeEdit(dialog_, rect.left, rect.top, rect.right, rect.bottom, u"");
    // Read before the own edit is hidden, so the overlay shows the default answer VBA put there.
    const std::u16string default_text = FullWindowText(edit);
    if (unicode_edit_ == nullptr) {
      GivePasswordCharacter(edit);
      return;
    }
    SetText(unicode_edit_, default_text);
    SendMessageW(unicode_edit_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    GivePasswordCharacter(unicode_edit_);
    ShowWindow(edit, SW_HIDE);
    // Selects all of a non-empty default, matching how the stock edit presents it.
    if (!default_text.empty()) SendMessageW(unicode_edit_, EM_SETSEL, 0, -1);
    SetFocus(unicode_edit_);
  }

  // Only the English default labels are matched. Once a button has been relabelled it no longer
  // matches, so repeated colour messages do not relabel it again.
  void RelabelButton(HWND button) const {
    wchar_t text[kLongestButtonText + 1] = {};
    GetWindowTextW(button, text, kLongestButtonText + 1);
    const std::u16string_view current = AsUtf16(text);
    const std::u16string* caption = nullptr;
    if (current == u"OK") caption = &settings_.caption_ok;
    if (current == u"Cancel") caption = &settings_.caption_cancel;
    if (current == u"&Help") caption = &settings_.caption_help;
    if (caption != nullptr && !caption->empty()) SetText(button, *caption);
  }

  // A text colour of 0 leaves the DC's colour unchanged. The title and prompt are each converted
  // once, on their first colour message. The background brush takes precedence; otherwise statics
  // with a custom text colour get the button-face brush, and null lets the message go on.
  HBRUSH OnControlColour(UINT message, HDC dc, HWND control) {
    if (settings_.text_color != 0) SetTextColor(dc, settings_.text_color);
    SetBkMode(dc, TRANSPARENT);
    if (message == WM_CTLCOLORDLG && !texts_.title_taken) {
      texts_.title = ConvertInputText(FullWindowText(dialog_), settings_.input_coding);
      texts_.title_has_count = HasCountPlaceholder(texts_.title);
      texts_.title_taken = true;
      SetTextThroughDefaultProcedure(dialog_, texts_.title);
    }
    if (message == WM_CTLCOLORSTATIC && !texts_.prompt_taken) {
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(TextFont()), FALSE);
      texts_.prompt = ConvertInputText(FullWindowText(control), settings_.input_coding);
      texts_.prompt_has_count = HasCountPlaceholder(texts_.prompt);
      texts_.prompt_taken = true;
      SetTextThroughDefaultProcedure(control, texts_.prompt);
    }
    if (message == WM_CTLCOLORBTN) RelabelButton(control);
    if (HBRUSH brush = BackgroundBrush(settings_.back_color)) return brush;
    if (message == WM_CTLCOLORSTATIC && settings_.text_color != 0) return GetSysColorBrush(COLOR_BTNFACE);
    return nullptr;
  }

  InputBoxHook* input_hook_;
  InputBoxSettings settings_;
  ShownTexts texts_;
  HWND unicode_edit_ = nullptr;
  HWND own_edit_ = nullptr;
};

std::unique_ptr<CustomisedDialog> InputBoxHook::Customise() { return std::make_unique<InputBoxDialog>(this); }

// Holds at most one hook; the exports reach it only through Start and Stop.
std::unique_ptr<InputBoxHook>& ActiveHook() {
  static std::unique_ptr<InputBoxHook> hook;
  return hook;
}

}  // namespace

// Resetting first drops the previous hook and its answer before the new one is installed.
void StartInputBoxHook(const TInputBoxSetup& setup, LONG input_type) {
  ActiveHook().reset();
  auto hook = std::make_unique<InputBoxHook>(SettingsFrom(setup, input_type & 0xFF), setup.Font);
  // Installed before it is stored, so if Install throws, the slot stays empty and the new hook is
  // dropped.
  hook->Install(InputBoxHookProc);
  ActiveHook() = std::move(hook);
}

std::u16string StopInputBoxHook() {
  // Moving the hook out empties the slot, so a second Stop without a Start returns an empty
  // string.
  std::unique_ptr<InputBoxHook> hook = std::move(ActiveHook());
  return hook != nullptr ? std::move(hook->answer) : std::u16string();
}

LRESULT InputBoxHookCall(int code, WPARAM wparam, LPARAM lparam) {
  return BoxHook::HookCall(InputBoxHooks(), code, wparam, lparam, InputBoxProc);
}

LRESULT InputBoxWindowCall(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return CustomisedDialog::WindowCall(dialog, message, wparam, lparam);
}

// Only the top-left corner is mapped to client coordinates; the size comes from the screen
// rectangle, for example left 100 and right 300 give a width of 200.
HWND CreateUnicodeEdit(HWND parent, LONG left, LONG top, LONG right, LONG bottom, std::u16string_view text) {
  POINT corner{left, top};
  ScreenToClient(parent, &corner);
  // Copied into a string so that CreateWindowExW gets a terminated buffer, which a string_view
  // does not promise.
  const std::u16string initial(text);
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"RichEdit20W", AsWide(initial.c_str()),
                              WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_NOHIDESEL, corner.x, corner.y, right - left,
                              bottom - top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInputBoxUnicodeEdit)),
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  // HWND_TOPMOST on a child moves it to the top of its siblings, so it is drawn over the dialog's
  // own edit.
  if (edit != nullptr) SetWindowPos(edit, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return edit;
}

// Falls back to the dialog itself when there is no control with that ID. Otherwise the control's
// screen rectangle is mapped into the dialog and invalidated without erasing, so the area is
// repainted.
void SetControlTextRedrawn(HWND dialog, LONG id, std::u16string_view text) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    SetTextThroughDefaultProcedure(dialog, text);
    return;
  }
  SetTextThroughDefaultProcedure(control, text);
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  InvalidateRect(dialog, &rect, FALSE);
}

}  // namespace tdl
