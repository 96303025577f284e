#include "windows/input_box_hook.h"

#include <richedit.h>

#include <cwchar>
#include <vector>

#include "frame/boundary.h"
#include "frame/text.h"
#include "windows/core/input_coding.h"
#include "windows/dialog_countdown.h"
#include "windows/dialog_handles.h"
#include "windows/dialog_hook.h"
#include "windows/dialog_text.h"
#include "windows/library_exports.h"
#include "windows/window_search.h"

namespace tdl {
namespace {

constexpr std::size_t kLongestAnswer = 254;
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

// The title and prompt of the box on screen, converted when they are first painted.
struct ShownTexts {
  std::u16string title;
  std::u16string prompt;
  bool title_taken = false;
  bool prompt_taken = false;
  bool title_has_count = false;
  bool prompt_has_count = false;
};

// TInputStruct and what lives beside it, from the start of the hook to its end.
struct InputBoxState {
  WindowsHook hook;
  InputBoxSettings settings;
  OwnedFont font;  // the prompt's: the setup's, or Tahoma made for the box
  std::u16string answer;
  ShownTexts texts;
  bool edit_made = false;  // the Unicode edit is made once per hook
  HWND unicode_edit = nullptr;
  HWND own_edit = nullptr;
  std::u16string default_text;
  bool activated = false;
  LONG elapsed = 0;
  WindowTimer timer;
  OwnedBrush background;
};

InputBoxState& State() {
  static InputBoxState state;
  return state;
}

Subclassings& Subclassed() {
  static Subclassings windows;
  return windows;
}

void ClearState(InputBoxState& state) {
  state.hook.Remove();
  state.settings = InputBoxSettings{};
  state.font.Release();  // the caller's font, or one that the box deletes when it goes
  state.answer.clear();
  state.texts = ShownTexts{};
  state.edit_made = false;
  state.unicode_edit = nullptr;
  state.own_edit = nullptr;
  state.default_text.clear();
  state.activated = false;
  state.elapsed = 0;
  state.timer.Kill();
}

std::u16string CaptionOf(const VARIANT& caption, int input_coding) {
  if (V_VT(&caption) != VT_BSTR) return {};
  return ConvertInputText(BstrView(V_BSTR(&caption)), input_coding);
}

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

std::u16string EditText(HWND edit) {
  std::u16string text = FullWindowText(edit);
  if (text.size() > kLongestAnswer) text.resize(kLongestAnswer);
  return text;
}

void GivePasswordCharacter(const InputBoxState& state, HWND edit) {
  if (!state.settings.password.empty()) SendMessageW(edit, EM_SETPASSWORDCHAR, state.settings.password[0], 0);
}

void OnCommand(InputBoxState& state, WPARAM wparam) {
  if (HIWORD(wparam) != 0) return;
  if (state.timer.Running()) {
    state.timer.Kill();
    state.elapsed = 0;
  }
  if (LOWORD(wparam) == IDOK) {
    state.answer = EditText(state.unicode_edit != nullptr ? state.unicode_edit : state.own_edit);
  } else {
    state.answer.clear();
  }
}

void OnShowWindow(const InputBoxState& state, HWND dialog) {
  RECT box{};
  GetWindowRect(dialog, &box);
  RECT owner{};
  GetWindowRect(GetWindow(dialog, GW_OWNER), &owner);
  LONG left = box.left;
  LONG top = box.top;
  if (state.settings.center_horizontal) {
    left = owner.left + ((owner.right - owner.left) - (box.right - box.left)) / 2;
  }
  if (state.settings.center_vertical) {
    top = owner.top + ((owner.bottom - owner.top) - (box.bottom - box.top)) / 2;
  }
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

// The dialog's own edit asks for its colours: the Unicode edit goes over it, once per hook.
void OnFirstEditColour(InputBoxState& state, HWND dialog, HWND edit) {
  if (state.edit_made) {
    // A later box under the same hook keeps its own edit.
    state.own_edit = edit;
    GivePasswordCharacter(state, edit);
    return;
  }
  state.edit_made = true;
  state.own_edit = edit;
  RECT rect{};
  GetWindowRect(edit, &rect);
  state.unicode_edit = CreateUnicodeEdit(dialog, rect.left, rect.top, rect.right, rect.bottom, u"");
  state.default_text = FullWindowText(edit);
  if (state.unicode_edit == nullptr) {
    GivePasswordCharacter(state, edit);
    return;
  }
  SetText(state.unicode_edit, state.default_text);
  SendMessageW(state.unicode_edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  GivePasswordCharacter(state, state.unicode_edit);
  ShowWindow(edit, SW_HIDE);
  if (!state.default_text.empty()) SendMessageW(state.unicode_edit, EM_SETSEL, 0, -1);
  SetFocus(state.unicode_edit);
}

void RelabelButton(const InputBoxState& state, HWND button) {
  wchar_t text[kLongestButtonText + 1] = {};
  GetWindowTextW(button, text, kLongestButtonText + 1);
  const std::u16string_view current = AsUtf16(text);
  const std::u16string* caption = nullptr;
  if (current == u"OK") caption = &state.settings.caption_ok;
  if (current == u"Cancel") caption = &state.settings.caption_cancel;
  if (current == u"&Help") caption = &state.settings.caption_help;
  if (caption != nullptr && !caption->empty()) SetText(button, *caption);
}

HBRUSH OnControlColour(InputBoxState& state, HWND dialog, UINT message, HDC dc, HWND control) {
  if (state.settings.text_color != 0) SetTextColor(dc, state.settings.text_color);
  SetBkMode(dc, TRANSPARENT);
  if (message == WM_CTLCOLORDLG && !state.texts.title_taken) {
    state.texts.title = ConvertInputText(FullWindowText(dialog), state.settings.input_coding);
    state.texts.title_has_count = HasCountPlaceholder(state.texts.title);
    state.texts.title_taken = true;
    SetTextThroughDefaultProcedure(dialog, state.texts.title);
  }
  if (message == WM_CTLCOLORSTATIC && !state.texts.prompt_taken) {
    if (state.font.Get() == nullptr) state.font.Reset(CreateFontEx(dialog, "Tahoma", 8, 0, 0, 0, 0));
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font.Get()), FALSE);
    state.texts.prompt = ConvertInputText(FullWindowText(control), state.settings.input_coding);
    state.texts.prompt_has_count = HasCountPlaceholder(state.texts.prompt);
    state.texts.prompt_taken = true;
    SetTextThroughDefaultProcedure(control, state.texts.prompt);
  }
  if (message == WM_CTLCOLORBTN) RelabelButton(state, control);
  if (state.settings.back_color != 0) {
    if (state.background.Get() == nullptr) state.background.Reset(CreateSolidBrush(state.settings.back_color));
    return state.background.Get();
  }
  if (message == WM_CTLCOLORSTATIC && state.settings.text_color != 0) return GetSysColorBrush(COLOR_BTNFACE);
  return nullptr;
}

void OnTimer(InputBoxState& state, HWND dialog) {
  ++state.elapsed;
  if (state.settings.time_out < 0 || state.elapsed <= state.settings.time_out) {
    const LONG remaining = state.settings.time_out - state.elapsed;
    ShowRemaining(dialog, state.settings.counter_control, remaining);
    if (state.texts.title_has_count) SetTextThroughDefaultProcedure(dialog, FormatCount(state.texts.title, remaining));
    if (state.texts.prompt_has_count) SetControlTextRedrawn(dialog, kInputBoxPrompt, FormatCount(state.texts.prompt, remaining));
    CallOnTick(state.settings.on_tick, 0, dialog, state.timer.Id(), state.settings.time_out, state.elapsed);
    return;
  }
  state.timer.Kill();
  EnableControls(dialog, state.settings.disabled_buttons);
  if (!PressButton(dialog, state.settings.default_button)) {
    SetControlTextRedrawn(dialog, kInputBoxPrompt, MissingButtonText(state.settings.default_button));
  }
}

void OnDestroy(InputBoxState& state) {
  if (state.timer.Running()) state.timer.Kill();
  state.elapsed = 0;
  state.font.Reset();
  if (state.unicode_edit != nullptr) DestroyWindow(state.unicode_edit);
  state.unicode_edit = nullptr;
  state.own_edit = nullptr;
  state.background.Reset();
  state.texts = ShownTexts{};
}

// Handles what the customised box changes; false passes the message on to the dialog's own
// procedure, as does a failure.
bool HandleBoxMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  InputBoxState& state = State();
  switch (message) {
    case WM_CREATE:
      if (state.settings.interval > 0) {
        state.elapsed = 0;
        state.timer.Start(dialog, RandomTimerId(), static_cast<UINT>(state.settings.interval));
      }
      return false;
    case WM_COMMAND:
      OnCommand(state, wparam);
      return false;
    case WM_SHOWWINDOW:
      OnShowWindow(state, dialog);
      return false;
    case WM_CTLCOLOREDIT:
      if (state.own_edit == nullptr) OnFirstEditColour(state, dialog, reinterpret_cast<HWND>(lparam));
      return false;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      HBRUSH brush = OnControlColour(state, dialog, message, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
      result = reinterpret_cast<LRESULT>(brush);
      return brush != nullptr;
    }
    case WM_ACTIVATE:
      if (state.activated) {
        result = 0;
        return true;
      }
      DisableControls(dialog, state.settings.disabled_buttons);
      state.activated = true;
      return false;
    case WM_TIMER:
      result = 0;
      OnTimer(state, dialog);
      return true;
    case WM_DESTROY:
      OnDestroy(state);
      return false;
    default:
      return false;
  }
}

}  // namespace

void StartInputBoxHook(const TInputBoxSetup& setup, LONG input_type) {
  InputBoxState& state = State();
  ClearState(state);
  state.settings = SettingsFrom(setup, input_type & 0xFF);
  state.font.Reset(reinterpret_cast<LONG_PTR>(setup.Font) > 0 ? setup.Font : nullptr);
  state.hook.Install(WH_CALLWNDPROC, InputBoxHookProc, ActiveWindowModule());
}

std::u16string StopInputBoxHook() {
  InputBoxState& state = State();
  state.hook.Remove();
  std::u16string answer = std::move(state.answer);
  ClearState(state);
  return answer;
}

LRESULT InputBoxHookCall(int code, WPARAM wparam, LPARAM lparam) {
  return SubclassCreatedDialogs(code, wparam, lparam, State().hook.Get(), Subclassed(), InputBoxProc);
}

LRESULT InputBoxWindowCall(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return HandleSubclassedMessage(dialog, message, wparam, lparam, Subclassed(), HandleBoxMessage);
}

HWND CreateUnicodeEdit(HWND parent, LONG left, LONG top, LONG right, LONG bottom, std::u16string_view text) {
  POINT corner{left, top};
  ScreenToClient(parent, &corner);
  const std::u16string initial(text);
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"RichEdit20W", AsWide(initial.c_str()),
                              WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_NOHIDESEL, corner.x, corner.y, right - left,
                              bottom - top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInputBoxUnicodeEdit)),
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  if (edit != nullptr) SetWindowPos(edit, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return edit;
}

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
