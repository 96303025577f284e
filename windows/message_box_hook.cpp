/*
 * Customises message boxes through BoxHook. A MsgBoxHook holds MsgBoxSettings and texts for the
 * next box; when it takes a dialog, Customise builds a MsgBoxDialog that copies the settings and
 * keeps the texts. The dialog fills in texts it was not given during colour messages. On its first
 * activation it resizes itself, shows the icon, builds the progress bar, starts the countdown and
 * relabels the buttons. The workbook's hook lives in a static pointer between the start and stop
 * calls, while ShowHookedMessageBox installs a hook on the stack for one MessageBoxW call.
 */
#include "windows/message_box_hook.h"

#include <memory>
#include <utility>
#include <vector>

#include "controls/progress_window.h"
#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/fault_guard.h"
#include "frame/module_state.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "vietnamese/core/conversions.h"
#include "windows/box_hook.h"
#include "windows/button_caption_list.h"
#include "windows/core/input_coding.h"
#include "windows/customised_dialog.h"
#include "windows/dialog_countdown.h"
#include "windows/dialog_handles.h"
#include "windows/dialog_text.h"
#include "windows/gdi_handles.h"
#include "windows/library_exports.h"

namespace tdl {
namespace {

constexpr int kIconControl = 20;
constexpr int kMessageControl = ID_PROMPT;
// The message control's ID when the box has no ID_PROMPT control; MessageControl and OnColorStatic
// fall back to it.
constexpr int kOtherMessageControl = 4001;
// Pixels added to the box's height and given to the progress bar when a countdown shows one.
constexpr int kProgressHeight = 16;
// The bar is this many pixels narrower than the message control above it.
constexpr int kProgressShorterThanText = 7;

// The countdown of a message box: the shared settings and the progress bar's.
struct Countdown {
  CountdownSettings shared;
  bool show_progress = false;
  LONG start_count = 0;
  bool manual_progress = false;

  // Copies a TMsgTimerStruct field by field; the disabled buttons go through NamedControls, and
  // the two flags become bools by comparison with 0.
  static Countdown From(const TMsgTimerStruct& settings) {
    Countdown c;
    c.shared.disabled_buttons = NamedControls(settings.DisabledButtons);
    c.shared.time_out = settings.TimeOut;
    c.shared.interval = settings.Interval;
    c.shared.default_button = settings.DefaultButton;
    c.shared.counter_control = settings.CounterControl;
    c.shared.on_tick = settings.OnTick;
    c.show_progress = settings.ShowProgress != 0;
    c.start_count = settings.StartCount;
    c.manual_progress = settings.ManualProgress != 0;
    return c;
  }
  // A bar is shown only when asked for and time_out is not negative, so a negative time_out gets
  // neither the bar nor the extra height.
  bool WantsProgress() const { return show_progress && shared.time_out >= 0; }
};

// What a hook gives every box it takes.
struct MsgBoxSettings {
  int input_coding = 0;
  COLORREF text_color = 0;
  COLORREF back_color = 0;
  HFONT font = nullptr;  // the caller's
  ScopedVariant icon;
  Countdown countdown;
};

// The texts of one box, already converted; an empty one is read from the dialog and converted.
struct BoxTexts {
  std::u16string title;
  std::u16string message;
};

bool IsIntegerVariant(const VARIANT& v) { return V_VT(&v) == VT_I2 || V_VT(&v) == VT_I4; }
LONG IntegerOf(const VARIANT& v) { return V_VT(&v) == VT_I2 ? V_I2(&v) : V_I4(&v); }

// The kept icon as an integer: 0 for what is not a number.
LONG StoredIconNumber(const VARIANT& icon) {
  if (IsIntegerVariant(icon)) return IntegerOf(icon);
  // Strings and empty values are not converted, so a file or resource name reports 0; any other
  // type is tried as VT_I4 with the user locale, giving 0 when that fails.
  if (V_VT(&icon) == VT_BSTR || V_VT(&icon) == VT_EMPTY) return 0;
  ScopedVariant number;
  if (FAILED(VariantChangeTypeEx(number.Get(), const_cast<VARIANT*>(&icon), LOCALE_USER_DEFAULT, 0, VT_I4))) return 0;
  return V_I4(number.Get());
}

bool FileExists(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(AsWide(path.c_str()));
  // Only an existing path that is not a directory counts, so a directory name falls through to the
  // resource lookup in Show.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The icon a dialog shows: the Variant as given (a file's icon kept as its handle) and the icon
// the library loaded from a file, which is the only one it destroys.
struct IconSlot {
  ScopedVariant icon;
  OwnedIcon file_icon;

  // Keeps `given` and shows it in the dialog's control 20; the icon loaded before from a file
  // goes once the new one is shown.
  LONG Show(const VARIANT& given, HWND dialog) {
    ScopedVariant copy;
    // The copy is made before anything changes, so a failed VariantCopy throws while the old icon
    // is still kept.
    ThrowIfFailed(VariantCopy(copy.Get(), const_cast<VARIANT*>(&given)));
    // The previous file icon is held in loaded_before until Show returns, so it is destroyed only
    // after the new icon has been sent to the control.
    OwnedIcon loaded_before(file_icon.Release());
    VariantClear(icon.Get());
    *icon = copy.Release();
    HWND control = GetDlgItem(dialog, kIconControl);
    // With no control 20, or with an empty Variant, only the kept value is replaced.
    if (control != nullptr && V_VT(icon.Get()) != VT_EMPTY) {
      HICON handle = nullptr;
      if (V_VT(icon.Get()) == VT_BSTR) {
        const std::u16string name(BstrView(V_BSTR(icon.Get())));
        if (FileExists(name)) {
          // A file that holds no icon shows none, and the box goes on without it.
          file_icon.Reset(static_cast<HICON>(
              LoadImageW(nullptr, AsWide(name.c_str()), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE)));
          handle = file_icon.Get();
          if (handle != nullptr) {
            VariantClear(icon.Get());
            V_VT(icon.Get()) = VT_I4;
            // A loaded file icon is kept as its handle in a VT_I4, so the return value and later
            // reads report the handle rather than 0.
            V_I4(icon.Get()) = static_cast<LONG>(reinterpret_cast<LONG_PTR>(handle));
          }
        } else {
          // A name that is not an existing file is looked up as an icon resource of the library.
          handle = LoadIconW(LibraryInstance(), AsWide(name.c_str()));
        }
      } else {
        // Numbers are taken as icon handles that the caller owns; they are never destroyed here.
        handle = reinterpret_cast<HICON>(static_cast<LONG_PTR>(StoredIconNumber(*icon)));
      }
      // When nothing loaded, nothing is sent, and the control keeps the icon it had.
      if (handle != nullptr) SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(handle), 0);
    }
    // This gives the loaded handle, the given number, or 0 for a resource name or an icon file
    // that failed to load.
    return StoredIconNumber(*icon);
  }
  void Clear() {
    VariantClear(icon.Get());
    file_icon.Reset();
  }
};

// The icon of ChangeMsgIcon on a dialog that is not a customised box.
IconSlot& LooseIcon() {
  // One slot is shared by every dialog that is not a MsgBoxDialog, so a file icon loaded for one
  // is destroyed when the next call shows another.
  static IconSlot slot;
  return slot;
}

RECT ChildRect(HWND dialog, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  // Maps both corners from screen coordinates to the dialog's client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

HWND MessageControl(HWND dialog) {
  HWND control = GetDlgItem(dialog, kMessageControl);
  return control != nullptr ? control : GetDlgItem(dialog, kOtherMessageControl);
}

void GiveFont(HWND control, HFONT font, bool redraw) {
  // A null font is skipped, so the control keeps its current one.
  if (font != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
}

// One customised message box.
class MsgBoxDialog : public CustomisedDialog {
 public:
  MsgBoxDialog(BoxHook* hook, const MsgBoxSettings& settings, BoxTexts texts)
      : CustomisedDialog(hook, settings.font, settings.countdown.shared, true),
        input_coding_(settings.input_coding),
        text_color_(settings.text_color),
        back_color_(settings.back_color),
        countdown_extra_(settings.countdown),
        title_(std::move(texts.title)),
        message_(std::move(texts.message)) {
    ThrowIfFailed(VariantCopy(given_icon_.Get(), const_cast<VARIANT*>(settings.icon.Get())));
    // These record which texts carry a count placeholder, so ShowTick rewrites only those.
    title_has_count_ = HasCountPlaceholder(title_);
    message_has_count_ = HasCountPlaceholder(message_);
  }

  LONG ChangeIcon(const VARIANT& icon) { return icon_.Show(icon, dialog_); }

 protected:
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    switch (message) {
      case WM_INITDIALOG:
        result = InitialiseThenActivate(wparam, lparam);
        return true;
      case WM_CREATE: {
        const WindowDeviceContext dc(dialog_);
        // The font later given to the relabelled buttons is created from the dialog's device
        // context; returning false lets the message go on to the previous procedure.
        bold_font_.Reset(CreateHFont(dc.Get()));
        return false;
      }
      case WM_CTLCOLORDLG: {
        HBRUSH brush = BackgroundBrush(back_color_);
        // When no title came with the box, the title the dialog already shows is read, converted
        // from the input coding and written back; once title_ is filled, later messages skip this.
        if (title_.empty()) TakeTitle();
        result = reinterpret_cast<LRESULT>(brush);
        // With no background brush, false leaves the colouring to the previous procedure.
        return brush != nullptr;
      }
      case WM_CTLCOLORSTATIC: {
        HBRUSH brush = OnColorStatic(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
        result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
      }
      case WM_CTLCOLORBTN: {
        HBRUSH brush = BackgroundBrush(back_color_);
        result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
      }
      default:
        return false;
    }
  }

  void OnFirstActivation() override {
    // Wine activates its message box while the box lays itself out; the box is taken as
    // activated once that is done.
    if (initialising_) {
      activated_initialising_ = true;
      return;
    }
    Activate();
  }

  bool Ticking() const override { return activated_; }

  void ShowTick(LONG remaining) override {
    // Each tick formats from the kept original texts, so the placeholder is still there for the
    // next tick.
    if (title_has_count_) SetText(dialog_, FormatCount(title_, remaining));
    if (message_has_count_) SetDlgItemTextW(dialog_, kMessageControl, AsWide(FormatCount(message_, remaining).c_str()));
    // The bar follows the remaining count unless the caller drives it manually; a count below the
    // bar's minimum is not shown.
    if (progress_ != nullptr && countdown_extra_.show_progress && !countdown_extra_.manual_progress &&
        remaining >= progress_->Min()) {
      progress_->SetPosition(remaining);
    }
  }

  void ShowMissingButton(const std::u16string& text) override {
    SetDlgItemTextW(dialog_, kMessageControl, AsWide(text.c_str()));
  }

  void OnDestroy() override {
    // The bar and the icons go with the dialog, and an icon loaded from a file is destroyed here.
    progress_.reset();
    icon_.Clear();
  }

 private:
  // The dialog's own initialisation, and the activation that came during it, after it.
  LRESULT InitialiseThenActivate(WPARAM wparam, LPARAM lparam) {
    initialising_ = true;
    activated_initialising_ = false;
    const LRESULT result = CallPrevious(WM_INITDIALOG, wparam, lparam);
    initialising_ = false;
    // An activation that arrived during the previous procedure's WM_INITDIALOG is replayed here,
    // inside RunContained; it is skipped if the box was already activated.
    if (activated_initialising_ && !activated_) RunContained([&] { Activate(); });
    return result;
  }

  void TakeTitle() {
    title_ = ConvertInputText(FullWindowText(dialog_), input_coding_);
    title_has_count_ = HasCountPlaceholder(title_);
    SetTextThroughDefaultProcedure(dialog_, title_);
  }

  void TakeMessage(HWND control) {
    message_ = ConvertInputText(FullWindowText(control), input_coding_);
    message_has_count_ = HasCountPlaceholder(message_);
  }

  HBRUSH OnColorStatic(HDC dc, HWND control) {
    HBRUSH brush = BackgroundBrush(back_color_);
    // With a text colour but no background colour, the statics still get a brush (button face), so
    // the chosen text colour is used.
    if (brush == nullptr && text_color_ != 0) brush = GetSysColorBrush(COLOR_BTNFACE);
    SetBkMode(dc, TRANSPARENT);
    if (text_color_ != 0) SetTextColor(dc, text_color_);
    // The first coloured static of a box with no given message supplies it: the text is read,
    // converted and written back with the box's font. A null control handle means the fallback
    // control, which is set through SetDlgItemTextW.
    if (message_.empty()) {
      HWND target = control != nullptr ? control : GetDlgItem(dialog_, kOtherMessageControl);
      TakeMessage(target);
      GiveFont(target, TextFont(), false);
      if (control == nullptr) {
        SetDlgItemTextW(dialog_, kOtherMessageControl, AsWide(message_.c_str()));
      } else {
        SetTextThroughDefaultProcedure(target, message_);
      }
    }
    return brush;
  }

  // Puts the current captions on the buttons that carry Windows' English captions, in the band
  // below the progress bar if there is one; returns how many were relabelled.
  int RelabelButtons() {
    const TButtonListName& captions = *CurrentButtonCaptions().List();
    int relabelled = 0;
    // Caption k runs from 1 to the smaller of the list size and kDefaultCaptionCount. Each button
    // is found by its English caption, so a button that was already relabelled is not found again.
    for (std::size_t k = 1; k <= captions.size() && k <= static_cast<std::size_t>(kDefaultCaptionCount); ++k) {
      const std::u16string english(EnglishButtonCaption(static_cast<int>(k)));
      HWND button = FindWindowExW(dialog_, nullptr, L"Button", AsWide(english.c_str()));
      if (button == nullptr) continue;
      GiveFont(button, bold_font_.Get(), true);
      const RECT rect = ChildRect(dialog_, button);
      const int height = rect.bottom - rect.top;
      // Without a bar, the button moves up one pixel and grows by two, which keeps its centre in
      // place.
      int top = rect.top - 1;
      if (progress_ != nullptr && progress_->Handle() != nullptr) {
        // With a bar, the button is centred in the band below it: a band_ of 40 and a height of 23
        // give (40 - 23 - 2) / 2 = 7 pixels below the bar.
        top = ChildRect(dialog_, progress_->Handle()).bottom + (band_ - height - 2) / 2;
      }
      SetWindowPos(button, nullptr, rect.left, top, rect.right - rect.left, height + 2, SWP_NOZORDER | SWP_NOACTIVATE);
      // The captions are kept in TCVN3 and converted here.
      SetText(button, Tcvn3ToUnicodeText(captions[k - 1]));
      ++relabelled;
    }
    return relabelled;
  }

  void Activate() {
    const Countdown& countdown = countdown_extra_;
    if (HWND message = MessageControl(dialog_)) {
      // A message that was not given is taken from the control; the fallback control is set
      // directly, and ID_PROMPT is set through the default procedure.
      if (message_.empty()) {
        TakeMessage(message);
        if (GetDlgCtrlID(message) == kOtherMessageControl) {
          SetText(message, message_);
        } else {
          SetTextThroughDefaultProcedure(message, message_);
        }
      }
      // The message text takes the box's font however its text came.
      GiveFont(message, TextFont(), true);
    }
    const int extra_height = countdown.WantsProgress() ? kProgressHeight : 0;

    ScopedVariant icon;
    // The given icon is copied and shown through icon_, so any file icon it loads belongs to this
    // box.
    ThrowIfFailed(VariantCopy(icon.Get(), given_icon_.Get()));
    icon_.Show(*icon, dialog_);

    RECT window{};
    GetWindowRect(dialog_, &window);
    // The box grows by the bar's height and keeps its position.
    SetWindowPos(dialog_, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + extra_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    CurrentButtonCaptions().EnsureList();
    DisableNamedButtons();

    LONG elapsed = countdown.start_count;
    // A start count outside 0..time_out is reset to 0 when a bar is shown: with time_out 10, a
    // start of 15 becomes 0.
    if (countdown.WantsProgress() && (elapsed < 0 || elapsed > countdown.shared.time_out)) elapsed = 0;

    if (countdown.WantsProgress() && progress_ == nullptr) {
      const RECT text = ChildRect(dialog_, GetDlgItem(dialog_, kMessageControl));
      // The bar sits under the message control, runs up to time_out, and starts at the remaining
      // count, time_out minus elapsed.
      progress_ = std::make_unique<TProgress>(dialog_, text.left, text.bottom,
                                              text.right - text.left - kProgressShorterThanText, extra_height);
      progress_->SetMax(countdown.shared.time_out);
      if (countdown.shared.time_out - elapsed >= progress_->Min()) {
        progress_->SetPosition(countdown.shared.time_out - elapsed);
      }
    }
    StartCountdown(elapsed);
    if (progress_ != nullptr && progress_->Handle() != nullptr) {
      RECT client{};
      GetClientRect(dialog_, &client);
      // band_ is measured after the resize and before relabelling, because RelabelButtons places
      // the buttons in it.
      band_ = client.bottom - ChildRect(dialog_, progress_->Handle()).bottom;
    }

    // When exactly one button was relabelled and it now carries the Vietnamese Cancel caption, it
    // shows the close caption instead.
    if (RelabelButtons() == 1) {
      const std::u16string cancel = Tcvn3ToUnicodeText(VietnameseButtonCaption(ID_CANCEL));
      if (HWND button = FindWindowExW(dialog_, nullptr, L"Button", AsWide(cancel.c_str()))) {
        SetText(button, Tcvn3ToUnicodeText(CloseCaptionForLoneCancel()));
      }
    }
    // Ticking() reports this flag, and it also stops InitialiseThenActivate from activating a
    // second time.
    activated_ = true;
  }

  int input_coding_;
  COLORREF text_color_;
  COLORREF back_color_;
  Countdown countdown_extra_;
  std::u16string title_;
  std::u16string message_;
  bool title_has_count_ = false;
  bool message_has_count_ = false;
  ScopedVariant given_icon_;
  IconSlot icon_;
  bool initialising_ = false;            // inside the dialog's own WM_INITDIALOG
  bool activated_initialising_ = false;  // and activated meanwhile
  OwnedFont bold_font_;
  std::unique_ptr<TProgress> progress_;
  int band_ = 0;  // from the progress bar's bottom to the dialog's bottom
};

BoxHook::Kind& MsgBoxHooks() {
  // Every MsgBoxHook registers with this one static kind, which MsgBoxHookProc passes to
  // BoxHook::HookCall.
  static BoxHook::Kind hooks;
  return hooks;
}

LRESULT CALLBACK MsgBoxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // The window procedure given to the dialogs the hook takes; CustomisedDialog dispatches to the
  // object for that window.
  return CustomisedDialog::WindowCall(dialog, message, wparam, lparam);
}

LRESULT CALLBACK MsgBoxHookProc(int code, WPARAM wparam, LPARAM lparam) {
  return BoxHook::HookCall(MsgBoxHooks(), code, wparam, lparam, MsgBoxProc);
}

// A message box hook: its settings, and the texts for the next box it takes.
class MsgBoxHook : public BoxHook {
 public:
  MsgBoxHook() : BoxHook(MsgBoxHooks()) {}

  MsgBoxSettings settings;
  BoxTexts next_texts;

  bool Install() { return BoxHook::Install(MsgBoxHookProc); }

 protected:
  std::unique_ptr<CustomisedDialog> Customise() override {
    // next_texts is handed over and reset in one step, so only the first dialog the hook takes
    // gets those texts.
    return std::make_unique<MsgBoxDialog>(this, settings, std::exchange(next_texts, BoxTexts{}));
  }
};

std::unique_ptr<MsgBoxHook>& WorkbookHook() {
  static std::unique_ptr<MsgBoxHook> hook;
  return hook;
}

LONG& LastInputType() {
  static LONG input_type = 0;
  return input_type;
}

void SetPlainSettings(MsgBoxSettings& settings, LONG input_type, COLORREF text_color, COLORREF back_color,
                      HFONT font) {
  // Only the low byte is the coding; callers keep the full value in LastInputType for
  // GetInputType.
  settings.input_coding = input_type & 0xFF;
  settings.text_color = text_color;
  settings.back_color = back_color;
  settings.font = font;
}

}  // namespace

void StartMsgBoxHook(LONG input_type, bool english, COLORREF text_color, COLORREF back_color, HFONT font) {
  StopMsgBoxHook();
  LastInputType() = input_type;
  auto hook = std::make_unique<MsgBoxHook>();
  SetPlainSettings(hook->settings, input_type, text_color, back_color, font);
  // The English defaults are loaded before the hook is installed, so every box it takes is
  // relabelled with them.
  if (english) CurrentButtonCaptions().LoadDefaults(true, true);
  hook->Install();
  WorkbookHook() = std::move(hook);
}

void StartMsgBoxHookEx(const TMsgBoxSetup& setup) {
  StopMsgBoxHook();
  // An InputType of 0 in the setup record means strTCVN3.
  const LONG input_type = setup.InputType != 0 ? LONG{setup.InputType} : LONG{strTCVN3};
  LastInputType() = input_type;
  auto hook = std::make_unique<MsgBoxHook>();
  SetPlainSettings(hook->settings, input_type, setup.TextColor, setup.BackColor, setup.Font);
  ThrowIfFailed(VariantCopy(hook->settings.icon.Get(), const_cast<VARIANT*>(&setup.Icon)));
  hook->settings.countdown = Countdown::From(setup.Timer);
  hook->Install();
  WorkbookHook() = std::move(hook);
}

void StopMsgBoxHook() { WorkbookHook().reset(); }

void StopIdleMsgBoxHook() {
  // A non-null Dialog() means a box this hook customised is still up, so the hook stays for it.
  if (WorkbookHook() != nullptr && WorkbookHook()->Dialog() == nullptr) StopMsgBoxHook();
}

LONG LastMsgBoxInputType() { return LastInputType(); }

LONG ShowHookedMessageBox(const MsgBoxCall& call) {
  LastInputType() = call.input_type;
  // The hook lives on the stack for this call alone and goes when the function returns.
  MsgBoxHook hook;
  SetPlainSettings(hook.settings, call.input_type, call.text_color, call.back_color, call.font);
  if (call.countdown != nullptr) hook.settings.countdown = Countdown::From(*call.countdown);
  hook.next_texts = {ConvertInputText(call.title, hook.settings.input_coding),
                     ConvertInputText(call.message, hook.settings.input_coding)};
  // Copies are kept because Customise moves next_texts into the dialog while MessageBoxW still
  // reads these strings.
  const std::u16string title = hook.next_texts.title;
  const std::u16string message = hook.next_texts.message;
  hook.Install();
  return CallForeign([&] { return MessageBoxW(call.owner, AsWide(message.c_str()), AsWide(title.c_str()), call.buttons); });
}

LONG ShowMessageBoxUnderWorkbookHook(std::u16string_view title, std::u16string_view message, UINT buttons) {
  MsgBoxHook* hook = WorkbookHook().get();
  std::u16string shown_title(title);
  std::u16string shown_message(message);
  // Without an active workbook hook, MessageBoxW gets the texts unchanged.
  if (hook != nullptr && hook->Active()) {
    shown_title = ConvertInputText(title, hook->settings.input_coding);
    shown_message = ConvertInputText(message, hook->settings.input_coding);
    // The box this hook takes next is this one (unless one it took is still up: then this box is
    // shown plain, with the texts converted).
    if (hook->Dialog() == nullptr) hook->next_texts = {shown_title, shown_message};
  }
  const LONG pressed = CallForeign([&] {
    return MessageBoxW(GetActiveWindow(), AsWide(shown_message.c_str()), AsWide(shown_title.c_str()), buttons);
  });
  // Texts the box did not take (no dialog was created) do not wait for a later box.
  if (MsgBoxHook* still = WorkbookHook().get()) still->next_texts = BoxTexts{};
  return pressed;
}

LONG ChangeMsgBoxIcon(const VARIANT& icon, HWND dialog) {
  // A message box customised here uses its own icon slot; any other dialog uses the shared
  // LooseIcon slot.
  if (auto* box = dynamic_cast<MsgBoxDialog*>(CustomisedDialog::Of(dialog))) return box->ChangeIcon(icon);
  return LooseIcon().Show(icon, dialog);
}

}  // namespace tdl
