#include "windows/message_box_hook.h"

#include <memory>
#include <utility>
#include <vector>

#include "controls/progress_window.h"
#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/module_state.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "vietnamese/core/conversions.h"
#include "windows/button_caption_list.h"
#include "windows/core/input_coding.h"
#include "windows/dialog_countdown.h"
#include "windows/dialog_handles.h"
#include "windows/dialog_hook.h"
#include "windows/dialog_text.h"
#include "windows/gdi_handles.h"
#include "windows/library_exports.h"

namespace tdl {
namespace {

constexpr int kIconControl = 20;
constexpr int kMessageControl = ID_PROMPT;
constexpr int kOtherMessageControl = 4001;
constexpr int kProgressHeight = 16;
constexpr int kProgressShorterThanText = 7;

// The countdown settings as the box keeps them.
struct Countdown {
  std::vector<int> disabled_buttons;
  bool show_progress = false;
  HWND owner = nullptr;
  LONG time_out = 0;
  LONG start_count = 0;
  LONG interval = 0;
  LONG default_button = 0;
  LONG counter_control = 0;
  TMsgTimerProc on_tick = nullptr;
  bool manual_progress = false;

  static Countdown From(const TMsgTimerStruct& settings) {
    Countdown c;
    c.disabled_buttons = NamedControls(settings.DisabledButtons);
    c.show_progress = settings.ShowProgress != 0;
    c.owner = settings.Owner;
    c.time_out = settings.TimeOut;
    c.start_count = settings.StartCount;
    c.interval = settings.Interval;
    c.default_button = settings.DefaultButton;
    c.counter_control = settings.CounterControl;
    c.on_tick = settings.OnTick;
    c.manual_progress = settings.ManualProgress != 0;
    return c;
  }
  bool WantsProgress() const { return show_progress && time_out >= 0; }
};

// TMsgBoxStruct and what lives beside it: one customised box at a time.
struct MsgBoxState {
  // From the start of a hook to its end.
  WindowsHook hook;
  std::u16string title;
  std::u16string message;
  bool title_has_count = false;
  bool message_has_count = false;
  int input_coding = 0;
  COLORREF text_color = 0;
  COLORREF back_color = 0;
  OwnedFont font;  // the box's own: deleted when the box goes
  ScopedVariant icon;
  OwnedIcon file_icon;  // an icon loaded from a file; `icon` then holds its handle
  Countdown countdown;
  // Of the box on screen.
  bool activated = false;
  bool initialising = false;        // inside the dialog's own WM_INITDIALOG
  bool activated_initialising = false;  // and activated meanwhile
  LONG elapsed = 0;
  WindowTimer timer;
  OwnedFont bold_font;
  OwnedBrush background;
  std::unique_ptr<TProgress> progress;
  int band = 0;  // from the progress bar's bottom to the dialog's bottom
};

MsgBoxState& State() {
  static MsgBoxState state;
  return state;
}

Subclassings& Subclassed() {
  static Subclassings windows;
  return windows;
}

LONG& LastInputType() {
  static LONG input_type = 0;
  return input_type;
}

HFONT FontArgument(HFONT font) { return reinterpret_cast<LONG_PTR>(font) > 0 ? font : nullptr; }

bool IsIntegerVariant(const VARIANT& v) { return V_VT(&v) == VT_I2 || V_VT(&v) == VT_I4; }
LONG IntegerOf(const VARIANT& v) { return V_VT(&v) == VT_I2 ? V_I2(&v) : V_I4(&v); }

// The kept icon as an integer: 0 for what is not a number.
LONG StoredIconNumber(const VARIANT& icon) {
  if (IsIntegerVariant(icon)) return IntegerOf(icon);
  if (V_VT(&icon) == VT_BSTR || V_VT(&icon) == VT_EMPTY) return 0;
  ScopedVariant number;
  if (FAILED(VariantChangeTypeEx(number.Get(), const_cast<VARIANT*>(&icon), LOCALE_USER_DEFAULT, 0, VT_I4))) return 0;
  return V_I4(number.Get());
}

// Destroys the icon kept as a handle; one loaded from a file goes with its icon object.
void DestroyStoredIcon(MsgBoxState& state) {
  if (!IsIntegerVariant(*state.icon) || IntegerOf(*state.icon) == 0) return;
  const auto handle = reinterpret_cast<HICON>(static_cast<LONG_PTR>(IntegerOf(*state.icon)));
  if (handle == state.file_icon.Get()) {
    state.file_icon.Reset();
  } else {
    DestroyIcon(handle);
  }
  VariantClear(state.icon.Get());
}

bool FileExists(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(AsWide(path.c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Keeps `icon` and shows it in the dialog's control 20.
LONG ShowIcon(MsgBoxState& state, const VARIANT& icon, HWND dialog) {
  ScopedVariant copy;
  ThrowIfFailed(VariantCopy(copy.Get(), const_cast<VARIANT*>(&icon)));
  VariantClear(state.icon.Get());
  *state.icon = copy.Release();
  HWND control = GetDlgItem(dialog, kIconControl);
  if (control != nullptr && V_VT(state.icon.Get()) != VT_EMPTY) {
    HICON handle = nullptr;
    if (V_VT(state.icon.Get()) == VT_BSTR) {
      const std::u16string name(BstrView(V_BSTR(state.icon.Get())));
      if (FileExists(name)) {
        // A file that holds no icon shows none, and the box goes on without it.
        state.file_icon.Reset(static_cast<HICON>(
            LoadImageW(nullptr, AsWide(name.c_str()), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE)));
        handle = state.file_icon.Get();
        if (handle != nullptr) {
          VariantClear(state.icon.Get());
          V_VT(state.icon.Get()) = VT_I4;
          V_I4(state.icon.Get()) = static_cast<LONG>(reinterpret_cast<LONG_PTR>(handle));
        }
      } else {
        handle = LoadIconW(LibraryInstance(), AsWide(name.c_str()));
      }
    } else {
      handle = reinterpret_cast<HICON>(static_cast<LONG_PTR>(StoredIconNumber(*state.icon)));
    }
    if (handle != nullptr) SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(handle), 0);
  }
  return StoredIconNumber(*state.icon);
}

// The brush of the background colour, made once per box; none without a background colour.
HBRUSH BackgroundBrush(MsgBoxState& state) {
  if (state.back_color == 0) return nullptr;
  if (state.background.Get() == nullptr) state.background.Reset(CreateSolidBrush(state.back_color));
  return state.background.Get();
}

// The rectangle of a child window in its dialog's client coordinates.
RECT ChildRect(HWND dialog, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

HWND MessageControl(HWND dialog) {
  HWND control = GetDlgItem(dialog, kMessageControl);
  return control != nullptr ? control : GetDlgItem(dialog, kOtherMessageControl);
}

void TakeTitle(MsgBoxState& state, HWND dialog) {
  state.title = ConvertInputText(FullWindowText(dialog), state.input_coding);
  state.title_has_count = HasCountPlaceholder(state.title);
  SetTextThroughDefaultProcedure(dialog, state.title);
}

void TakeMessage(MsgBoxState& state, HWND control) {
  state.message = ConvertInputText(FullWindowText(control), state.input_coding);
  state.message_has_count = HasCountPlaceholder(state.message);
}

void GiveFont(HWND control, HFONT font, bool redraw) {
  if (font != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
}

HBRUSH OnColorStatic(MsgBoxState& state, HWND dialog, HDC dc, HWND control) {
  HBRUSH brush = BackgroundBrush(state);
  if (brush == nullptr && state.text_color != 0) brush = GetSysColorBrush(COLOR_BTNFACE);
  SetBkMode(dc, TRANSPARENT);
  if (state.text_color != 0) SetTextColor(dc, state.text_color);
  if (state.message.empty()) {
    HWND target = control != nullptr ? control : GetDlgItem(dialog, kOtherMessageControl);
    TakeMessage(state, target);
    GiveFont(target, state.font.Get(), false);
    if (control == nullptr) {
      SetDlgItemTextW(dialog, kOtherMessageControl, AsWide(state.message.c_str()));
    } else {
      SetTextThroughDefaultProcedure(target, state.message);
    }
  }
  return brush;
}

// Puts the current captions on the buttons that carry Windows' English captions, in the band
// below the progress bar if there is one; returns how many were relabelled.
int RelabelButtons(MsgBoxState& state, HWND dialog) {
  const TButtonListName& captions = *CurrentButtonCaptions().List();
  int relabelled = 0;
  for (std::size_t k = 1; k <= captions.size() && k <= static_cast<std::size_t>(kDefaultCaptionCount); ++k) {
    const std::u16string english(EnglishButtonCaption(static_cast<int>(k)));
    HWND button = FindWindowExW(dialog, nullptr, L"Button", AsWide(english.c_str()));
    if (button == nullptr) continue;
    GiveFont(button, state.bold_font.Get(), true);
    const RECT rect = ChildRect(dialog, button);
    const int height = rect.bottom - rect.top;
    int top = rect.top - 1;
    if (state.progress != nullptr && state.progress->Handle() != nullptr) {
      top = ChildRect(dialog, state.progress->Handle()).bottom + (state.band - height - 2) / 2;
    }
    SetWindowPos(button, nullptr, rect.left, top, rect.right - rect.left, height + 2, SWP_NOZORDER | SWP_NOACTIVATE);
    SetText(button, Tcvn3ToUnicodeText(captions[k - 1]));
    ++relabelled;
  }
  return relabelled;
}

void OnFirstActivation(MsgBoxState& state, HWND dialog) {
  Countdown& countdown = state.countdown;
  if (HWND message = MessageControl(dialog)) {
    if (state.message.empty()) {
      TakeMessage(state, message);
      if (GetDlgCtrlID(message) == kOtherMessageControl) {
        SetText(message, state.message);
      } else {
        SetTextThroughDefaultProcedure(message, state.message);
      }
    }
    // The message text takes the box's font however its text came.
    GiveFont(message, state.font.Get(), true);
  }
  const int extra_height = countdown.WantsProgress() ? kProgressHeight : 0;

  ScopedVariant icon;
  ThrowIfFailed(VariantCopy(icon.Get(), state.icon.Get()));
  ShowIcon(state, *icon, dialog);

  RECT window{};
  GetWindowRect(dialog, &window);
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + extra_height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  CurrentButtonCaptions().EnsureList();
  DisableControls(dialog, countdown.disabled_buttons);

  state.elapsed = countdown.start_count;
  if (countdown.WantsProgress() && (state.elapsed < 0 || state.elapsed > countdown.time_out)) state.elapsed = 0;

  if (countdown.WantsProgress() && state.progress == nullptr) {
    const RECT text = ChildRect(dialog, GetDlgItem(dialog, kMessageControl));
    state.progress = std::make_unique<TProgress>(dialog, text.left, text.bottom,
                                                 text.right - text.left - kProgressShorterThanText, extra_height);
    state.progress->SetMax(countdown.time_out);
    if (countdown.time_out - state.elapsed >= state.progress->Min()) {
      state.progress->SetPosition(countdown.time_out - state.elapsed);
    }
  }
  if (countdown.interval > 0) state.timer.Start(dialog, RandomTimerId(), static_cast<UINT>(countdown.interval));
  if (state.progress != nullptr && state.progress->Handle() != nullptr) {
    RECT client{};
    GetClientRect(dialog, &client);
    state.band = client.bottom - ChildRect(dialog, state.progress->Handle()).bottom;
  }

  if (RelabelButtons(state, dialog) == 1) {
    const std::u16string cancel = Tcvn3ToUnicodeText(VietnameseButtonCaption(ID_CANCEL));
    if (HWND button = FindWindowExW(dialog, nullptr, L"Button", AsWide(cancel.c_str()))) {
      SetText(button, Tcvn3ToUnicodeText(CloseCaptionForLoneCancel()));
    }
  }
  state.activated = true;
}

void OnTimer(MsgBoxState& state, HWND dialog) {
  if (!state.activated) return;
  ++state.elapsed;
  const Countdown& countdown = state.countdown;
  if (countdown.time_out < 0 || state.elapsed <= countdown.time_out) {
    const LONG remaining = countdown.time_out - state.elapsed;
    ShowRemaining(dialog, countdown.counter_control, remaining);
    if (state.title_has_count) SetText(dialog, FormatCount(state.title, remaining));
    if (state.message_has_count) {
      SetDlgItemTextW(dialog, kMessageControl, AsWide(FormatCount(state.message, remaining).c_str()));
    }
    if (state.progress != nullptr && countdown.show_progress && !countdown.manual_progress &&
        remaining >= state.progress->Min()) {
      state.progress->SetPosition(remaining);
    }
    CallOnTick(countdown.on_tick, 0, dialog, state.timer.Id(), countdown.time_out, state.elapsed);
    return;
  }
  state.timer.Kill();
  EnableControls(dialog, countdown.disabled_buttons);
  if (countdown.default_button != 0 && !PressButton(dialog, countdown.default_button)) {
    SetDlgItemTextW(dialog, kMessageControl, AsWide(MissingButtonText(countdown.default_button).c_str()));
  }
}

void OnDestroy(MsgBoxState& state) {
  const bool icon_from_file = IsIntegerVariant(*state.icon) && state.file_icon.Get() != nullptr &&
                              IntegerOf(*state.icon) == static_cast<LONG>(reinterpret_cast<LONG_PTR>(state.file_icon.Get()));
  state.file_icon.Reset();
  if (icon_from_file) {
    VariantClear(state.icon.Get());
  } else {
    DestroyStoredIcon(state);
  }
  state.bold_font.Reset();
  state.font.Reset();
  state.background.Reset();
  state.progress.reset();
  state.timer.Kill();
  state.title.clear();
  state.message.clear();
  state.title_has_count = false;
  state.message_has_count = false;
  state.activated = false;
}

// Handles what the customised box changes; false passes the message on to the dialog's own
// procedure, as does a failure.
bool HandleBoxMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  MsgBoxState& state = State();
  switch (message) {
    case WM_CREATE: {
      const WindowDeviceContext dc(dialog);
      state.bold_font.Reset(CreateHFont(dc.Get()));
      if (state.font.Get() == nullptr) state.font.Reset(CreateFontEx(dialog, "Tahoma", 8, 0, 0, 0, 0));
      return false;
    }
    case WM_CTLCOLORDLG: {
      HBRUSH brush = BackgroundBrush(state);
      if (state.title.empty()) TakeTitle(state, dialog);
      result = reinterpret_cast<LRESULT>(brush);
      return brush != nullptr;
    }
    case WM_CTLCOLORSTATIC: {
      HBRUSH brush = OnColorStatic(state, dialog, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
      result = reinterpret_cast<LRESULT>(brush);
      return brush != nullptr;
    }
    case WM_CTLCOLORBTN: {
      HBRUSH brush = BackgroundBrush(state);
      result = reinterpret_cast<LRESULT>(brush);
      return brush != nullptr;
    }
    case WM_ACTIVATE:
      if (state.activated) {
        result = 0;
        return true;
      }
      // Wine activates its message box while the box lays itself out; the box is taken as
      // activated once that is done.
      if (state.initialising) {
        state.activated_initialising = true;
        return false;
      }
      OnFirstActivation(state, dialog);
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

// The dialog's own initialisation, and the activation that came during it, after it.
LRESULT InitialiseThenActivate(HWND dialog, WNDPROC previous, WPARAM wparam, LPARAM lparam) {
  MsgBoxState& state = State();
  state.initialising = true;
  state.activated_initialising = false;
  const LRESULT result = CallWindowProcW(previous, dialog, WM_INITDIALOG, wparam, lparam);
  state.initialising = false;
  if (state.activated_initialising && !state.activated) RunContained([&] { OnFirstActivation(state, dialog); });
  return result;
}

LRESULT CALLBACK MsgBoxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) return InitialiseThenActivate(dialog, Subclassed().Previous(dialog), wparam, lparam);
  return HandleSubclassedMessage(dialog, message, wparam, lparam, Subclassed(), HandleBoxMessage);
}

LRESULT CALLBACK MsgBoxHookProc(int code, WPARAM wparam, LPARAM lparam) {
  return SubclassCreatedDialogs(code, wparam, lparam, State().hook.Get(), Subclassed(), MsgBoxProc);
}

void InstallHook(MsgBoxState& state) { state.hook.Install(WH_CALLWNDPROC, MsgBoxHookProc, ActiveWindowModule()); }

}  // namespace

void StartMsgBoxHook(LONG input_type, bool english, COLORREF text_color, COLORREF back_color, HFONT font) {
  MsgBoxState& state = State();
  if (state.hook.Active()) StopMsgBoxHook();
  LastInputType() = input_type;
  state.input_coding = input_type & 0xFF;
  state.text_color = text_color;
  state.back_color = back_color;
  state.font.Reset(FontArgument(font));
  if (english) CurrentButtonCaptions().LoadDefaults(true, true);
  InstallHook(state);
}

void StartMsgBoxHookEx(const TMsgBoxSetup& setup) {
  MsgBoxState& state = State();
  if (state.hook.Active()) StopMsgBoxHook();
  const LONG input_type = setup.InputType != 0 ? LONG{setup.InputType} : LONG{strTCVN3};
  LastInputType() = input_type;
  state.input_coding = input_type;
  state.text_color = setup.TextColor;
  state.back_color = setup.BackColor;
  state.font.Reset(FontArgument(setup.Font));
  VariantClear(state.icon.Get());
  ThrowIfFailed(VariantCopy(state.icon.Get(), const_cast<VARIANT*>(&setup.Icon)));
  state.countdown = Countdown::From(setup.Timer);
  InstallHook(state);
}

void StopMsgBoxHook() {
  MsgBoxState& state = State();
  state.hook.Remove();
  state.title.clear();
  state.message.clear();
  state.title_has_count = false;
  state.message_has_count = false;
  state.input_coding = 0;
  state.text_color = 0;
  state.back_color = 0;
  state.font.Release();  // the box deletes its font when it goes
  VariantClear(state.icon.Get());
  state.activated = false;
  state.countdown = Countdown{};
}

bool MsgBoxHookActive() { return State().hook.Active(); }

LONG LastMsgBoxInputType() { return LastInputType(); }

void SetMsgBoxInputCoding(int coding) { State().input_coding = coding; }

int MsgBoxInputCoding() { return State().input_coding; }

MsgBoxTexts SetMsgBoxTexts(std::u16string_view title, std::u16string_view message) {
  MsgBoxState& state = State();
  state.title = ConvertInputText(title, state.input_coding);
  state.title_has_count = HasCountPlaceholder(state.title);
  state.message = ConvertInputText(message, state.input_coding);
  state.message_has_count = HasCountPlaceholder(state.message);
  return {state.title, state.message};
}

void SetMsgBoxCountdown(const TMsgTimerStruct& settings) { State().countdown = Countdown::From(settings); }

void EndMsgBoxCountdown() {
  MsgBoxState& state = State();
  state.progress.reset();
  state.timer.Kill();
  state.countdown = Countdown{};
}

LONG ChangeMsgBoxIcon(const VARIANT& icon, HWND dialog) {
  MsgBoxState& state = State();
  DestroyStoredIcon(state);
  return ShowIcon(state, icon, dialog);
}

}  // namespace tdl
