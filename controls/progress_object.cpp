// The Progress object (IProgress): a progress bar put into a window of Excel or of the taskbar, or
// into a window the caller names, with the caption shown in Excel's status bar while it is there.
#include <memory>
#include <string>

#include "controls/com_controls.h"
#include "controls/placement_targets.h"
#include "controls/progress_window.h"
#include "frame/boundary.h"
#include "frame/plain_message_box.h"
#include "frame/com_handles.h"
#include "frame/com_object.h"
#include "frame/dispatch_read.h"
#include "vietnamese/core/conversions.h"
#include "vietnamese/core/tcvn3_literal.h"
#include "windows/library_exports.h"
#include "windows/stored_application.h"

namespace tdl {
namespace {

// Kept in TCVN3 form and turned into Unicode by Tcvn3ToUnicodeText only when DoCreate gets a null
// or empty caption.
constexpr auto kDefaultCaption = Tcvn3Literal(u"Xin hãy đợi...");
constexpr wchar_t kProgressClass[] = L"msctls_progress32";

// Gives the Application object held in a VARIANT without taking a reference. A VT_DISPATCH value
// is returned as it is, possibly null. A by-reference dispatch is read through its pointer.
// Anything else gives null.
IDispatch* ObjectOf(const VARIANT& value) {
  if (V_VT(&value) == VT_DISPATCH) return V_DISPATCH(&value);
  if (V_VT(&value) == (VT_DISPATCH | VT_BYREF) && V_DISPATCHREF(&value) != nullptr) return *V_DISPATCHREF(&value);
  return nullptr;
}

class ProgressObject : public ComObject<ProgressObject, IProgress, ISupportErrorInfo> {
 public:
  static constexpr const char16_t* kProgId = u"Tandelo.Progress";

  ~ProgressObject() override {
    // The bar stays in its parent until Destroy or until the parent goes away.
    if (bar_) bar_->ReplaceWindow(nullptr);
  }

  void STDMETHODCALLTYPE Create(::TCreateOn create_on, LONG on_handle, LONG left, LONG top, LONG width, LONG height,
                                BSTR caption) override {
    RunContained([&] { DoCreate(create_on, on_handle, left, top, width, height, caption); });
  }

  // Writes back the StatusBar value saved by DoCreate, and Caption then reads it when it was text.
  // bar_ keeps the destroyed handle, which is why the getters check IsWindow.
  STDMETHODIMP Destroy() override {
    return Member([&] {
      if (ObjectOf(*app_) != nullptr) {
        DispatchWrite(ObjectOf(*app_), u"StatusBar", *saved_status_bar_);
        if (saved_status_bar_.Type() == VT_BSTR) caption_ = Text(*saved_status_bar_);
      }
      if (HWND bar = Handle()) DestroyWindow(bar);
    });
  }
  STDMETHODIMP StepIt() override {
    return Member([&] {
      if (HWND bar = Handle()) SendMessageW(bar, PBM_STEPIT, 0, 0);
    });
  }
  // With the 32-bit range the limit is read from the control, where PBM_GETRANGE with TRUE gives
  // the low end. Otherwise it is the recorded value, taken from the bar or, before Create, from
  // min_.
  STDMETHODIMP get_Min(LONG* value) override {
    return Get(value, [&] {
      if (bar_ && IsWindow(Handle()) && bar_->Use32BitRange())
        return static_cast<LONG>(SendMessageW(Handle(), PBM_GETRANGE, TRUE, 0));
      return static_cast<LONG>(bar_ ? bar_->Min() : min_);
    });
  }
  STDMETHODIMP put_Min(LONG value) override {
    return Member([&] {
      if (bar_) {
        bar_->SetMin(value);
      } else {
        // Before Create, the only check is min <= max against the recorded values. The 0..65535
        // check of TProgress applies once a bar exists.
        CheckRecordedRange(value, max_);
        min_ = value;
      }
    });
  }
  STDMETHODIMP get_Max(LONG* value) override {
    return Get(value, [&] {
      if (bar_ && IsWindow(Handle()) && bar_->Use32BitRange())
        return static_cast<LONG>(SendMessageW(Handle(), PBM_GETRANGE, FALSE, 0));
      return static_cast<LONG>(bar_ ? bar_->Max() : max_);
    });
  }
  STDMETHODIMP put_Max(LONG value) override {
    return Member([&] {
      // A negative maximum is taken as 0: put_Max(-5) records or sends 0.
      if (value < 0) value = 0;
      if (bar_) {
        bar_->SetMax(value);
      } else {
        CheckRecordedRange(min_, value);
        max_ = value;
      }
    });
  }
  STDMETHODIMP get_Position(LONG* value) override {
    return Get(value, [&]() -> LONG {
      // IsWindow of a null Handle() is false, so bar_ is never read below when no bar exists.
      if (!IsWindow(Handle())) return 0;
      // Without the 32-bit range, PBM_DELTAPOS with a delta of 0 returns the current position and
      // leaves it unchanged.
      return static_cast<LONG>(bar_->Use32BitRange() ? SendMessageW(Handle(), PBM_GETPOS, 0, 0)
                                                     : SendMessageW(Handle(), PBM_DELTAPOS, 0, 0));
    });
  }
  STDMETHODIMP put_Position(LONG value) override {
    return Member([&] {
      if (bar_) bar_->SetPosition(value);
    });
  }
  STDMETHODIMP get_Smooth(VARIANT_BOOL* value) override {
    return Get(value, [&] { return smooth_; });
  }
  STDMETHODIMP put_Smooth(VARIANT_BOOL value) override {
    return Member([&] {
      // The value is only recorded, and only when a bar exists and the value differs. Any nonzero
      // value is stored as VARIANT_TRUE, and DoCreate resets it to VARIANT_FALSE.
      if (Handle() != nullptr && (value != 0) != (smooth_ != 0)) smooth_ = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    });
  }
  STDMETHODIMP get_Orientation(::TBarOrientation* value) override {
    return Get(value, [&] { return static_cast<::TBarOrientation>(bar_ ? bar_->Orientation() : 0); });
  }
  STDMETHODIMP put_Orientation(::TBarOrientation value) override {
    return Member([&] {
      if (bar_) bar_->SetOrientation(value);
    });
  }
  STDMETHODIMP get_Handle(LONG* value) override {
    return Get(value, [&] { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(Handle())); });
  }
  STDMETHODIMP get_StepBy(LONG* value) override {
    // Always 0, because put_StepBy moves the bar once instead of storing an amount.
    return Get(value, [] { return LONG{0}; });
  }
  STDMETHODIMP put_StepBy(LONG value) override {
    return Member([&] {
      // Moves the position relative to where it is: 30 plus 5 gives 35. A value of 0 does nothing.
      if (Handle() != nullptr && value != 0) SendMessageW(Handle(), PBM_DELTAPOS, static_cast<WPARAM>(value), 0);
    });
  }
  STDMETHODIMP get_Step(LONG* value) override {
    return Get(value, [&] { return static_cast<LONG>(bar_ ? bar_->Step() : 10); });
  }
  STDMETHODIMP put_Step(LONG value) override {
    return Member([&] {
      if (bar_) bar_->SetStep(value);
    });
  }
  STDMETHODIMP get_Backcolor(OLE_COLOR* value) override {
    return Get(value, [&] { return back_color_; });
  }
  STDMETHODIMP put_Backcolor(OLE_COLOR value) override {
    return Member([&] {
      back_color_ = value;
      if (bar_) bar_->SetBackColor(value);
    });
  }
  STDMETHODIMP get_Barcolor(OLE_COLOR* value) override {
    return Get(value, [&] { return bar_color_; });
  }
  STDMETHODIMP put_Barcolor(OLE_COLOR value) override {
    return Member([&] {
      bar_color_ = value;
      if (bar_) bar_->SetBarColor(value);
    });
  }
  STDMETHODIMP get_Caption(BSTR* value) override {
    return Get(value, [&] { return Bstr(caption_).Release(); });
  }
  STDMETHODIMP put_Caption(BSTR value) override {
    // A null BSTR gives an empty caption; otherwise the text is read up to its first null
    // character.
    return Member([&] { SetCaption(value != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(value)) : u""); });
  }
  STDMETHODIMP get_App(VARIANT* value) override {
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    return Member([&] { ThrowIfFailed(VariantCopy(value, app_.Get())); });
  }
  STDMETHODIMP put_App(VARIANT value) override {
    // VariantCopyInd stores the value behind a by-reference argument, so app_ holds the object
    // itself and not a pointer into the caller's VARIANT.
    return Member([&] { ThrowIfFailed(VariantCopyInd(app_.Get(), &value)); });
  }

  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, IID_IProgress) ? S_OK : S_FALSE;
  }

 private:
  template <typename Body>
  HRESULT Member(Body&& body) {
    return HResultExport({&IID_IProgress, kProgId}, body);
  }
  // Rejects a null out pointer with E_POINTER before body runs, then stores body's result inside
  // Member.
  template <typename T, typename Body>
  HRESULT Get(T* out, Body&& body) {
    if (out == nullptr) return E_POINTER;
    return Member([&] { *out = body(); });
  }
  HWND Handle() const { return bar_ ? bar_->Handle() : nullptr; }
  // The first rule of the bar's range, for the values recorded before Create.
  static void CheckRecordedRange(LONG min, LONG max) {
    // For example, a recorded min of 50 with a max of 20 throws; equal ends pass.
    if (max < min) throw ProgressRangeError("TProgress property out of range");
  }
  // Reads the BSTR by its stored length, so embedded nulls are kept; a null BSTR gives empty text.
  static std::u16string Text(const VARIANT& v) {
    return V_BSTR(&v) != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(V_BSTR(&v)), SysStringLen(V_BSTR(&v)))
                                 : std::u16string();
  }

  // caption_ changes even without an Application. StatusBar is written only when its current text
  // differs, so repeating the same caption writes nothing.
  void SetCaption(const std::u16string& caption) {
    caption_ = caption;
    IDispatch* app = ObjectOf(*app_);
    if (app == nullptr) return;
    ScopedVariant shown;
    DispatchRead(app, u"StatusBar", {}, shown.Get());
    if (shown.Type() == VT_BSTR && Text(*shown) == caption_) return;
    ScopedVariant text;
    V_VT(text.Get()) = VT_BSTR;
    V_BSTR(text.Get()) = Bstr(caption_).Release();
    DispatchWrite(app, u"StatusBar", *text);
  }

  void DoCreate(LONG create_on, LONG on_handle, LONG left, LONG top, LONG width, LONG height, BSTR caption) {
    if (ObjectOf(*app_) == nullptr) {
      ScopedVariant stored;
      CopyStoredApplication(stored.Get());
      if (ObjectOf(*stored) != nullptr) ThrowIfFailed(VariantCopy(app_.Get(), stored.Get()));
    }
    // A nonzero on_handle wins over create_on and is used as the parent window itself.
    HWND parent = on_handle != 0 ? reinterpret_cast<HWND>(static_cast<LONG_PTR>(on_handle))
                                 : CreateOnParent(*app_, create_on);
    // When the parent is not a live window, no bar is made or changed and the message box is the
    // only result.
    if (parent == nullptr || !IsWindow(parent)) {
      ShowPlainMessageBox(nullptr, u"Loi khong khoi tao duoc Handle theo \"CreateOn\"", u"Loi tao Handle", MB_OK);
      return;
    }
    // An existing progress child of the parent with an empty title is reused and moved to the new
    // place below.
    HWND bar = FindWindowExW(parent, nullptr, kProgressClass, L"");
    RECT parent_rect{};
    GetWindowRect(parent, &parent_rect);
    const LONG parent_width = parent_rect.right - parent_rect.left;
    const LONG parent_height = parent_rect.bottom - parent_rect.top;

    // The StatusBar value is saved before the caption replaces it, so that Destroy can restore it.
    if (ObjectOf(*app_) != nullptr) {
      ScopedVariant saved;
      RunContained([&] { DispatchRead(ObjectOf(*app_), u"StatusBar", {}, saved.Get()); });
      VariantClear(saved_status_bar_.Get());
      *saved_status_bar_ = saved.Release();
    }
    const std::u16string wanted = caption != nullptr && SysStringLen(caption) != 0
                                      ? std::u16string(reinterpret_cast<const char16_t*>(caption), SysStringLen(caption))
                                      : Tcvn3ToUnicodeText(kDefaultCaption.view());
    RunContained([&] { SetCaption(wanted); });
    caption_ = wanted;

    // The RECT holds x, y, width and height, not right and bottom. By default the bar fills the
    // whole parent.
    RECT place{0, 0, parent_width, parent_height};
    switch (create_on) {
      case Xl_Status:
        // For example, a status bar 22 pixels high with top 0 gives a bar at x 90, y 4, 160 wide
        // and 15 high.
        place = {90, top + 4, 160, parent_height - 7};
        break;
      case XL_Formula:
        place = {2, top + 1, parent_width, parent_height - 1};
        break;
      case TrayBar_Clock: {
        RECT icons{};
        GetWindowRect(GetHwndTrayIcon(), &icons);
        place = {0, 6, parent_width, icons.bottom - icons.top};
        break;
      }
      default:
        break;
    }
    // A positive on_handle makes the caller's left, top, width and height replace any place
    // computed above.
    if (on_handle > 0) place = {left, top, width, height};

    if (bar == nullptr) {
      bar = CreateWindowExW(0, kProgressClass, L"", WS_CHILD | WS_VISIBLE, place.left, place.top, place.right,
                            place.bottom, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    } else {
      MoveWindow(bar, place.left, place.top, place.right, place.bottom, TRUE);
    }
    if (bar == nullptr) {
      ShowPlainMessageBox(nullptr, u"Loi khong tao duoc Object msctls_progress32", u"Loi tao Object", MB_OK);
      return;
    }
    // The range rules, the 0..100 range, step 10 and position 0 of the bar.
    if (bar_) bar_->ReplaceWindow(nullptr);
    // The previous TProgress was detached from its window just above. Destroying it here therefore
    // cannot destroy a window that may be the one just reused.
    bar_ = std::make_unique<TProgress>(parent, place.left, place.top, place.right, place.bottom);
    bar_->ReplaceWindow(bar);
    smooth_ = VARIANT_FALSE;
  }

  // Null until a Create succeeds. While it is null, most members do nothing or fall back to the
  // recorded values.
  std::unique_ptr<TProgress> bar_;
  LONG min_ = 0;
  LONG max_ = 100;
  VARIANT_BOOL smooth_ = VARIANT_FALSE;
  OLE_COLOR back_color_ = 0;
  OLE_COLOR bar_color_ = 0;
  std::u16string caption_;
  ScopedVariant app_;
  ScopedVariant saved_status_bar_;
};

}  // namespace

HRESULT GetProgressFactory(REFIID iid, void** out) { return GetClassFactory<ProgressObject>(iid, out); }

}  // namespace tdl
