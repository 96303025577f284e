// The task pane collection KavTaskPanes (IKavTaskPanes and IEnumVARIANT on the same object): makes
// pane objects, keeps them in order, finds them by position, title or reference, and ends them. It
// connects the library's Office add-in first, whose task pane factory custom task panes need.
#include <string>
#include <vector>

#include "frame/com_registration.h"
#include "frame/dispatch_read.h"
#include "frame/dual_object.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "taskpanes/office_calls.h"
#include "taskpanes/taskpane_factories.h"
#include "taskpanes/taskpane_object.h"
#include "windows/excel_finders.h"
#include "windows/stored_application.h"

namespace tdl {
namespace {

// ProgId looked up in the host's COMAddIns collection to find the add-in that ConnectAddIn
// switches on.
constexpr char16_t kAddInProgId[] = u"Tandelo.KavTaskPaneCOM";
constexpr char16_t kRestartExcel[] = u"You must restart MS Excel.";
// Hosts with a lower major version keep at most one pane, because DoAdd clears the others first.
constexpr int kFirstCustomTaskPaneVersion = 12;

std::u16string Upper(std::u16string text) {
  // Upper-cases in place. Find compares both sides after this, so title matching ignores case.
  if (!text.empty()) CharUpperBuffW(reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(text.size()));
  return text;
}

class TaskPaneCollection : public DualObject<TaskPaneCollection, IKavTaskPanes, IEnumVARIANT> {
 public:
  static constexpr const char16_t* kProgId = u"Tandelo.KavTaskPanes";

  // Starts from the stored application. Because the copy runs contained, construction continues if
  // it fails.
  TaskPaneCollection() { RunContained([&] { CopyStoredApplication(application_.Get()); }); }
  ~TaskPaneCollection() override {
    // The panes stay on screen; they only lose their Parent.
    for (const ComPtr<IKavTaskPane>& pane : panes_) ForgetTaskPaneParent(pane.Get());
  }

  STDMETHODIMP Add(BSTR name, VARIANT user_control, VARIANT_BOOL auto_back_color, LONG dock_position,
                   IKavTaskPane** result) override {
    return Get(result, [&] { return DoAdd(BstrView(name), user_control, auto_back_color != 0, dock_position); });
  }
  STDMETHODIMP Remove(VARIANT index) override { return Member([&] { DoRemove(index); }); }
  STDMETHODIMP Clear() override { return Member([&] { DoClear(); }); }
  STDMETHODIMP get_Count(LONG* v) override { return Get(v, [&] { return static_cast<LONG>(panes_.size()); }); }
  STDMETHODIMP get__NewEnum(IUnknown** v) override {
    return Get(v, [&] {
      // The collection is its own enumerator with one shared cursor, so every _NewEnum restarts
      // every enumeration in progress.
      cursor_ = 0;
      return ComPtr<IUnknown>(static_cast<IEnumVARIANT*>(this)).Detach();
    });
  }
  STDMETHODIMP get_Item(VARIANT index, IKavTaskPane** v) override {
    return Get(v, [&] { return Find(index).Detach(); });
  }
  STDMETHODIMP get_Application(IDispatch** v) override {
    return Get(v, [&] {
      IDispatch* app = ObjectIn(*application_);
      if (app == nullptr) {
        throw ComError(E_FAIL, u"The Application object is invalid. You must run GetApplication function that is a "
                               u"member of the KavTaskPanes object/collection.");
      }
      return ComPtr<IDispatch>(app).Detach();
    });
  }
  STDMETHODIMP put_Application(IDispatch* v) override { return putref_Application(v); }
  STDMETHODIMP putref_Application(IDispatch* v) override {
    return Member([&] {
      if (v == nullptr) {
        throw ComError(E_FAIL, u"The Value to assign to Application must be Application object (Examble: "
                               u"Excel.Application, Word.Application).");
      }
      // The old value is cleared first. The AddRef balances the VariantClear that later releases
      // the new one.
      VariantClear(application_.Get());
      V_VT(application_.Get()) = VT_DISPATCH;
      V_DISPATCH(application_.Get()) = v;
      v->AddRef();
    });
  }
  STDMETHODIMP IndexOf(IKavTaskPane* item, LONG* v) override {
    return Get(v, [&] {
      for (size_t i = 0; i < panes_.size(); ++i) {
        // Compares interface pointers. Returns -1 when the item is not in the collection.
        if (panes_[i].Get() == item) return static_cast<LONG>(i);
      }
      return -1L;
    });
  }
  STDMETHODIMP get_ActiveTaskPane(IKavTaskPane** v) override {
    return Get(v, [&]() -> IKavTaskPane* {
      // Iterates a copy, so calls into panes that change panes_ do not disturb the loop. Returns
      // the first visible pane, or null when none is visible.
      for (const ComPtr<IKavTaskPane>& pane : std::vector<ComPtr<IKavTaskPane>>(panes_)) {
        VARIANT_BOOL visible = VARIANT_FALSE;
        ThrowIfFailed(pane->get_Visible(&visible));
        if (visible != VARIANT_FALSE) return ComPtr<IKavTaskPane>(pane).Detach();
      }
      return nullptr;
    });
  }
  STDMETHODIMP get_lpfnGetTypeName(LONG_PTR* v) override { return Get(v, [&] { return type_name_function_; }); }
  STDMETHODIMP put_lpfnGetTypeName(LONG_PTR v) override { return Member([&] { type_name_function_ = v; }); }
  STDMETHODIMP get_ResizeWithUserControl(VARIANT_BOOL* v) override { return Get(v, [&] { return Bool(resize_); }); }
  STDMETHODIMP put_ResizeWithUserControl(VARIANT_BOOL v) override { return Member([&] { resize_ = v != 0; }); }
  STDMETHODIMP get_Key(BSTR* v) override { return Get(v, [&] { return Bstr(key_).Release(); }); }
  STDMETHODIMP put_Key(BSTR v) override { return Member([&] { key_ = std::u16string(BstrView(v)); }); }

  // --- IEnumVARIANT: the collection itself, with its one cursor ---
  STDMETHODIMP Next(ULONG count, VARIANT* elements, ULONG* fetched) override {
    ULONG done = 0;
    const HRESULT hr = Member([&] {
      if (count > 0 && elements == nullptr) throw ComFailure{E_POINTER};
      try {
        // Example: with 3 panes, cursor at 1 and count 5, two elements are filled, *fetched is 2
        // and the result is S_FALSE.
        while (done < count && cursor_ < panes_.size()) {
          VariantInit(&elements[done]);
          V_VT(&elements[done]) = VT_DISPATCH;
          V_DISPATCH(&elements[done]) = ComPtr<IKavTaskPane>(panes_[cursor_]).Detach();
          ++done;
          ++cursor_;
        }
      } catch (...) {
        throw ComError(E_FAIL, u"EnumVARIANT.Next is Error!");
      }
    });
    // The count fetched so far is reported even when the call fails.
    if (fetched != nullptr) *fetched = done;
    if (FAILED(hr)) return hr;
    return done == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) override {
    const size_t size = panes_.size();
    const size_t last = size == 0 ? 0 : size - 1;
    // Example: with 3 panes, last is 2. From cursor 0, Skip(2) gives cursor 2 and S_OK, while
    // Skip(3) sets the cursor to 2 and returns S_FALSE.
    if (cursor_ > last || count > last - cursor_) {
      cursor_ = last;
      return S_FALSE;
    }
    cursor_ += count;
    return S_OK;
  }
  STDMETHODIMP Reset() override {
    cursor_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumVARIANT** out) override {
    if (out == nullptr) return E_POINTER;
    *out = this;
    AddRef();
    return S_OK;
  }

 private:
  // Office must have connected the library's add-in, which holds the task pane factory.
  void ConnectAddIn() {
    IDispatch* app = ObjectIn(*application_);
    // Without an application object, RestartExcel registers and throws.
    if (app == nullptr) RestartExcel();
    try {
      const ComPtr<IDispatch> addin = NamedItem(app, u"COMAddIns", kAddInProgId);
      // Connect is written only when it reads false. Any failure in the lookup or the write also
      // leads to RestartExcel.
      if (!ReadBool(addin.Get(), u"Connect")) DispatchWrite(addin.Get(), u"Connect", BoolVariant(true));
    } catch (...) {
      RestartExcel();
    }
    // The Application the add-in holds now.
    ScopedVariant stored;
    CopyStoredApplication(stored.Get());
    // The application that the add-in stored replaces the current one only when it holds an
    // object.
    if (ObjectIn(*stored) != nullptr) {
      VariantClear(application_.Get());
      *application_ = stored.Release();
    }
  }
  [[noreturn]] static void RestartExcel() {
    // The registration writes the add-in's keys, so that Office loads it when it starts again.
    RegisterServer(RegistrationScope::kMachine);
    throw ComError(E_FAIL, kRestartExcel);
  }

  IKavTaskPane* DoAdd(std::u16string_view name, const VARIANT& user_control, bool auto_back_color, LONG dock) {
    ConnectAddIn();
    IDispatch* app = ObjectIn(*application_);
    // On older hosts, existing panes are ended before the new one is made.
    if (app != nullptr && ApplicationMajorVersion(app) < kFirstCustomTaskPaneVersion && !panes_.empty()) DoClear();
    // The new pane gets the current count as its index and the collection's resize setting, and it
    // is listed before it is opened.
    ComPtr<IKavTaskPane> pane =
        CreateTaskPaneObject(static_cast<IKavTaskPanes*>(this), static_cast<LONG>(panes_.size()), resize_);
    panes_.push_back(pane);
    OpenTaskPaneObject(pane.Get(), *application_, user_control, name, auto_back_color, dock);
    return pane.Detach();
  }

  ComPtr<IKavTaskPane> Find(const VARIANT& given) {
    // One level of VT_VARIANT byref is unwrapped. The remaining byref flag is then read separately
    // for each type.
    const VARIANT& index = V_VT(&given) == (VT_VARIANT | VT_BYREF) ? *V_VARIANTREF(&given) : given;
    const VARTYPE type = V_VT(&index) & ~VT_BYREF;
    const bool by_ref = (V_VT(&index) & VT_BYREF) != 0;
    if (type == VT_I4 || type == VT_I2) {
      const LONG position = type == VT_I4 ? (by_ref ? *V_I4REF(&index) : V_I4(&index))
                                          : (by_ref ? *V_I2REF(&index) : V_I2(&index));
      // Example: with 2 panes, index 2 fails with "List index out of bounds (2)".
      if (position < 0 || static_cast<size_t>(position) >= panes_.size()) {
        throw ComError(DISP_E_BADINDEX, std::u16string(u"List index out of bounds (") + AsUtf16(std::to_wstring(position).c_str()) + u")");
      }
      return panes_[static_cast<size_t>(position)];
    }
    if (type == VT_BSTR) {
      // The first pane in list order whose title matches wins. No match gives an empty pointer, so
      // get_Item returns null and Remove does nothing.
      const std::u16string wanted = Upper(std::u16string(BstrView(by_ref ? *V_BSTRREF(&index) : V_BSTR(&index))));
      for (const ComPtr<IKavTaskPane>& pane : std::vector<ComPtr<IKavTaskPane>>(panes_)) {
        ComPtr<_CustomTaskPane> office;
        ThrowIfFailed(pane->get_CTP(office.Out()));
        if (!office) throw ComError(E_FAIL, u"The task pane has no Office pane to read its title from.");
        BSTR title = nullptr;
        ThrowIfFailed(office->get_Title(&title));
        // Adopt takes ownership of the title BSTR so that it is freed.
        Bstr owned = Bstr::Adopt(title);
        if (Upper(std::u16string(BstrView(owned.Get()))) == wanted) return pane;
      }
      return {};
    }
    if (type == VT_DISPATCH || type == VT_UNKNOWN) {
      IUnknown* object = by_ref ? *V_UNKNOWNREF(&index) : V_UNKNOWN(&index);
      ComPtr<IKavTaskPane> pane;
      // The pane is returned whether or not it belongs to this collection.
      if (object == nullptr || FAILED(object->QueryInterface(IID_IKavTaskPane, pane.OutVoid())) || !pane) {
        throw ComError(E_NOINTERFACE, u"The object is not a task pane.");
      }
      return pane;
    }
    // Other variant types find nothing.
    return {};
  }

  void DoRemove(const VARIANT& index) {
    ComPtr<IKavTaskPane> pane = Find(index);
    if (!pane) return;
    EndTaskPaneObject(pane.Get());
    for (size_t i = 0; i < panes_.size(); ++i) {
      if (panes_[i].Get() == pane.Get()) {
        ForgetTaskPaneParent(pane.Get());
        panes_.erase(panes_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    // Steps the shared cursor back by one to follow the removed entry.
    if (cursor_ > 0) --cursor_;
  }

  void DoClear() {
    // Removes from the last index, so each removal leaves the remaining indexes valid.
    while (!panes_.empty()) {
      VARIANT last;
      VariantInit(&last);
      V_VT(&last) = VT_I4;
      V_I4(&last) = static_cast<LONG>(panes_.size() - 1);
      DoRemove(last);
    }
  }

  ScopedVariant application_;
  std::vector<ComPtr<IKavTaskPane>> panes_;
  size_t cursor_ = 0;
  LONG_PTR type_name_function_ = 0;
  // Passed to every new pane in DoAdd.
  bool resize_ = true;
  std::u16string key_;
};

}  // namespace

HRESULT GetTaskPanesFactory(REFIID iid, void** out) { return GetClassFactory<TaskPaneCollection>(iid, out); }

}  // namespace tdl
