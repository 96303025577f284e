/*
 * Wraps one task pane engine as a COM pane object with events. The collection creates the object,
 * opens it, and later ends it or forgets itself through the free functions below, which recover
 * the C++ object from an interface by a private interface id. Open makes the object hold a
 * reference to itself in self_ and hooks the engine's visibility and dock events to the object's
 * own events; the engine's on_end drops that reference. Every member goes through Engine(), so
 * once the engine has ended or the self-reference is gone, each call fails with an automation
 * error.
 */
#include "taskpanes/taskpane_object.h"

#include <memory>
#include <string>

#include "frame/dispatch_read.h"
#include "frame/event_source.h"
#include "frame/text.h"
#include "taskpanes/office_calls.h"
#include "taskpanes/taskpane_engine.h"
#include "taskpanes/taskpane_factories.h"
#include "windows/excel_finders.h"

namespace tdl {
namespace {

// Asked for by the library only: the C++ object behind an IKavTaskPane, without a reference.
// {5B1E3A52-7D0C-4E61-9A3F-2C8D71B0E4A9}
constexpr GUID kTaskPaneObjectId = {0x5b1e3a52, 0x7d0c, 0x4e61, {0x9a, 0x3f, 0x2c, 0x8d, 0x71, 0xb0, 0xe4, 0xa9}};
constexpr int kFirstCustomTaskPaneVersion = 12;
constexpr DISPID kOnVisible = 201;
constexpr DISPID kOnDockChange = 202;

class TaskPaneObject : public EventSourceObject<TaskPaneObject, IKavTaskPane, IKavTaskPaneEvents> {
 public:
  static constexpr const char16_t* kProgId = u"Tandelo.KavTaskPane";
  static constexpr const CLSID& kClassId = CLSID_KavTaskPane;

  // Made by the class factory: there is no engine, so Engine() fails on every member.
  TaskPaneObject() = default;
  TaskPaneObject(IKavTaskPanes* parent, LONG index, bool resize) : parent_(parent), index_(index) {
    engine_ = std::make_unique<TaskPaneEngine>();
    engine_->resize_with_user_control = resize;
    // The collection's function as it stands when a form is recoloured; a failure here (the
    // collection has gone) ends the recolouring.
    engine_->owner_type_name_function = [this] {
      // ForgetParent clears parent_, so after the collection has gone, each recolouring call
      // throws here.
      if (parent_ == nullptr) throw ComFailure{E_POINTER};
      LONG_PTR function = 0;
      ThrowIfFailed(parent_->get_lpfnGetTypeName(&function));
      return function;
    };
  }

  // The private id answers with the raw object and no AddRef, so ObjectOf can recover the C++
  // object; whoever asks must not Release it.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (out != nullptr && IsEqualIID(iid, kTaskPaneObjectId)) {
      *out = this;
      return S_OK;
    }
    return EventSourceObject::QueryInterface(iid, out);
  }

  void Open(const VARIANT& application, const VARIANT& user_control, std::u16string_view name, bool auto_back_color,
            LONG dock_position) {
    // The engine holds the pane object while it lives.
    self_ = ComPtr<IKavTaskPane>(this);
    TaskPaneEngine& engine = Engine();
    engine.Open(application, user_control, name, auto_back_color, dock_position);
    // Events are connected only after the engine has opened, so nothing is raised during opening;
    // each handler raises the pane's event with the pane as argument.
    engine.visible_state_change = [this](OfficeCustomTaskPaneEvents&, _CustomTaskPane*) { Raise(kOnVisible); };
    engine.dock_position_state_change = [this](OfficeCustomTaskPaneEvents&, _CustomTaskPane*) { Raise(kOnDockChange); };
    // Moving self_ into a local releases the self-reference at the end of the lambda, which may
    // destroy this object.
    engine.on_end = [this] { ComPtr<IKavTaskPane> self = std::move(self_); };
    // version_ stays 0 when the engine holds no Application, and then the members that choose by
    // version_ take the command bar path.
    if (IDispatch* app = engine.Application()) version_ = ApplicationMajorVersion(app);
  }

  // Ends the engine if it is still running (its on_end already releases self_), then drops any
  // self-reference still left, which covers an engine that had ended before.
  void End() noexcept {
    if (engine_ && !engine_->Ended()) engine_->End();
    ComPtr<IKavTaskPane> self = std::move(self_);
    // `self` goes last: this object may go with it.
  }
  void ForgetParent() { parent_ = nullptr; }

  // --- IKavTaskPane ---
  STDMETHODIMP get_CTP(_CustomTaskPane** v) override {
    return Get(v, [&] { return ComPtr<_CustomTaskPane>(Engine().OfficePane()).Detach(); });
  }
  // Window handles are returned as LONG; AsLong keeps the low 32 bits of the handle.
  STDMETHODIMP get_Handle(LONG* v) override { return Get(v, [&] { return AsLong(Engine().PaneWindow()); }); }
  STDMETHODIMP get_ClientHandle(LONG* v) override {
    return Get(v, [&] {
      LONG handle = 0;
      if (Engine().Client()) ThrowIfFailed(Engine().Client()->get_ClientHandle(&handle));
      return handle;
    });
  }
  STDMETHODIMP get_ControlHandle(LONG* v) override { return Get(v, [&] { return AsLong(Engine().HostedWindow()); }); }
  STDMETHODIMP get_Index(LONG* v) override {
    return Get(v, [&] {
      // Called only so that a removed pane fails instead of returning its stale index.
      Engine();
      return index_;
    });
  }
  STDMETHODIMP get_Parent(IKavTaskPanes** v) override {
    return Get(v, [&] {
      Engine();
      return ComPtr<IKavTaskPanes>(parent_).Detach();
    });
  }
  STDMETHODIMP get_Name(BSTR* v) override {
    return Get(v, [&] {
      TaskPaneEngine& engine = Engine();
      // Below version 12, or without an Office pane, the name given at opening is returned;
      // otherwise the Office pane's current title is returned.
      if (version_ < kFirstCustomTaskPaneVersion || !engine.OfficePane()) return Bstr(engine.PaneName()).Release();
      BSTR title = nullptr;
      ThrowIfFailed(engine.OfficePane()->get_Title(&title));
      return title;
    });
  }
  STDMETHODIMP get_Client(IKavTaskPaneClient** v) override {
    return Get(v, [&] { return ComPtr<IKavTaskPaneClient>(Engine().Client()).Detach(); });
  }
  STDMETHODIMP Delete() override {
    return Member([&] {
      Engine();
      // With a collection, removal goes through its Remove so the collection drops the pane too.
      // `alive` holds a reference so this object outlives Remove even when the collection's
      // reference was the last.
      if (parent_ != nullptr) {
        const ComPtr<IKavTaskPanes> parent(parent_);
        // `me` borrows this object's pointer without a reference and is not cleared afterwards.
        VARIANT me;
        VariantInit(&me);
        V_VT(&me) = VT_DISPATCH;
        V_DISPATCH(&me) = static_cast<IKavTaskPane*>(this);
        const ComPtr<IKavTaskPane> alive(this);
        ThrowIfFailed(parent->Remove(me));
        return;
      }
      // A pane without a collection is ended directly.
      End();
    });
  }
  STDMETHODIMP GetUserControl(VARIANT user_control, VARIANT_BOOL non_back_color, LONG* v) override {
    return Get(v, [&] { return AsLong(Engine().AcceptUserControl(user_control, non_back_color != VARIANT_FALSE)); });
  }
  STDMETHODIMP RemoveUserControl(VARIANT_BOOL destroy) override {
    return Member([&] { Engine().RemoveUserControl(destroy != VARIANT_FALSE); });
  }
  STDMETHODIMP get_DestroyCtrlWhenRemove(VARIANT_BOOL* v) override {
    return Get(v, [&] { return Bool(Engine().destroy_control_on_removal); });
  }
  STDMETHODIMP put_DestroyCtrlWhenRemove(VARIANT_BOOL v) override {
    return Member([&] { Engine().destroy_control_on_removal = v != VARIANT_FALSE; });
  }
  STDMETHODIMP get_Visible(VARIANT_BOOL* v) override {
    return Get(v, [&] {
      // From version 12 the Office pane answers; otherwise the command bar's Visible property is
      // read through IDispatch.
      if (const ComPtr<_CustomTaskPane> pane = CustomPane()) {
        VARIANT_BOOL visible = VARIANT_FALSE;
        ThrowIfFailed(pane->get_Visible(&visible));
        return visible;
      }
      return Bool(ReadBool(BarObject().Get(), u"Visible"));
    });
  }
  STDMETHODIMP put_Visible(VARIANT_BOOL v) override {
    return Member([&] {
      if (const ComPtr<_CustomTaskPane> pane = CustomPane()) {
        ThrowIfFailed(pane->put_Visible(v));
        return;
      }
      DispatchWrite(BarObject().Get(), u"Visible", BoolVariant(v != VARIANT_FALSE));
    });
  }
  STDMETHODIMP get_DockPosition(MsoCTPDockPosition* v) override {
    return Get(v, [&] {
      if (const ComPtr<_CustomTaskPane> pane = CustomPane()) {
        MsoCTPDockPosition position{};
        ThrowIfFailed(pane->get_DockPosition(&position));
        return position;
      }
      // The bar's Position is passed on as a dock position without translation.
      return static_cast<MsoCTPDockPosition>(ReadLong(BarObject().Get(), u"Position"));
    });
  }
  STDMETHODIMP put_DockPosition(MsoCTPDockPosition v) override {
    return Member([&] {
      if (const ComPtr<_CustomTaskPane> pane = CustomPane()) {
        ThrowIfFailed(pane->put_DockPosition(v));
        return;
      }
      DispatchWrite(BarObject().Get(), u"Position", LongVariant(static_cast<LONG>(v)));
    });
  }
  STDMETHODIMP get_Width(LONG* v) override { return Get(v, [&] { return ReadSize(true); }); }
  STDMETHODIMP put_Width(LONG v) override { return Member([&] { WriteSize(true, v); }); }
  STDMETHODIMP get_Height(LONG* v) override { return Get(v, [&] { return ReadSize(false); }); }
  STDMETHODIMP put_Height(LONG v) override { return Member([&] { WriteSize(false, v); }); }

 private:
  static LONG AsLong(HWND window) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)); }

  // The engine while the pane lives; an ended pane fails every member here.
  TaskPaneEngine& Engine() {
    // Three cases fail: no engine (made by the factory), an ended engine, or a self-reference
    // released by End.
    if (!engine_ || engine_->Ended() || !self_) {
      throw ComError(E_FAIL, u"The task pane has been removed.");
    }
    return *engine_;
  }
  // The Office pane from version 12, else none (the "Task Pane" bar stands for it).
  ComPtr<_CustomTaskPane> CustomPane() {
    TaskPaneEngine& engine = Engine();
    return version_ >= kFirstCustomTaskPaneVersion ? engine.OfficePane() : ComPtr<_CustomTaskPane>();
  }
  ComPtr<IDispatch> BarObject() {
    TaskPaneEngine& engine = Engine();
    if (engine.Application() == nullptr) throw ComError(E_FAIL, u"The Application parameter is invalid");
    // Below version 12 the pane is the command bar named after the pane's name.
    return CommandBarNamed(engine.Application(), engine.PaneName());
  }
  // Width and Height read the Application's version again to choose between pane and bar.
  LONG ReadSize(bool width) {
    TaskPaneEngine& engine = Engine();
    const bool custom = engine.Application() != nullptr &&
                        ApplicationMajorVersion(engine.Application()) >= kFirstCustomTaskPaneVersion;
    // A version of 12 or more without an Office pane still falls back to the bar.
    if (custom && engine.OfficePane()) {
      int value = 0;
      ThrowIfFailed(width ? engine.OfficePane()->get_Width(&value) : engine.OfficePane()->get_Height(&value));
      return value;
    }
    return ReadLong(BarObject().Get(), width ? u"Width" : u"Height");
  }
  void WriteSize(bool width, LONG value) {
    if (const ComPtr<_CustomTaskPane> pane = CustomPane()) {
      ThrowIfFailed(width ? pane->put_Width(value) : pane->put_Height(value));
      return;
    }
    DispatchWrite(BarObject().Get(), width ? u"Width" : u"Height", LongVariant(value));
  }
  // Raises an event with this pane as its argument; a failure inside the sink is swallowed.
  void Raise(DISPID id) noexcept {
    RunContained([&] {
      // Nothing is built when no sink is connected. `alive` keeps the object through a sink call
      // that deletes the pane, and the argument borrows that reference.
      if (!Events().HasSinks()) return;
      const ComPtr<IKavTaskPane> alive(this);
      VARIANTARG argument;
      VariantInit(&argument);
      V_VT(&argument) = VT_DISPATCH;
      V_DISPATCH(&argument) = static_cast<IKavTaskPane*>(this);
      Events().Fire(id, {argument});
    });
  }

  std::unique_ptr<TaskPaneEngine> engine_;
  ComPtr<IKavTaskPane> self_;
  IKavTaskPanes* parent_ = nullptr;
  LONG index_ = 0;
  int version_ = 0;
};

TaskPaneObject* ObjectOf(IUnknown* pane) {
  // Objects of other classes fail the private query and give null; the pointer returned carries no
  // reference to release.
  if (pane == nullptr) return nullptr;
  void* object = nullptr;
  if (FAILED(pane->QueryInterface(kTaskPaneObjectId, &object))) return nullptr;
  return static_cast<TaskPaneObject*>(object);
}

TaskPaneObject* Require(IKavTaskPane* pane) {
  TaskPaneObject* object = ObjectOf(pane);
  if (object == nullptr) throw ComError(E_INVALIDARG, u"The object is not a task pane of this collection.");
  return object;
}

}  // namespace

ComPtr<IKavTaskPane> CreateTaskPaneObject(IKavTaskPanes* parent, LONG index, bool resize_with_user_control) {
  // The new object's first reference is adopted rather than added to, so the returned pointer is
  // its only owner.
  return ComPtr<IKavTaskPane>::Adopt(new TaskPaneObject(parent, index, resize_with_user_control));
}

void OpenTaskPaneObject(IKavTaskPane* pane, const VARIANT& application, const VARIANT& user_control,
                        std::u16string_view name, bool auto_back_color, LONG dock_position) {
  // A foreign object throws E_INVALIDARG through Require instead of being opened.
  Require(pane)->Open(application, user_control, name, auto_back_color, dock_position);
}

void EndTaskPaneObject(IKavTaskPane* pane) noexcept {
  if (TaskPaneObject* object = ObjectOf(pane)) object->End();
}

void ForgetTaskPaneParent(IKavTaskPane* pane) noexcept {
  if (TaskPaneObject* object = ObjectOf(pane)) object->ForgetParent();
}

bool IsTaskPaneObject(IUnknown* object) { return ObjectOf(object) != nullptr; }

// Created by itself (CreateObject("Tandelo.KavTaskPane")) a pane has no engine: every member
// fails as for a removed pane.
HRESULT GetTaskPaneFactory(REFIID iid, void** out) { return GetClassFactory<TaskPaneObject>(iid, out); }

}  // namespace tdl
