// What containers need to site, draw, activate in place and save an ActiveX control, for a control
// that is one window of its own (Derived::ControlWindow()) and whose saved state is a list of its
// dual interface's properties (Derived::kPersisted: DISPIDs, each read and written through the
// interface's own dispatch, so that loading runs the same checks as a caller's put).
//
//   class TrackBarControl : public OleControl<TrackBarControl, ITrackBar, ITrackBarEvents> { ... };
//
// Derived provides: HWND ControlWindow(); void ParkWindow() (takes the window back from a
// container); static constexpr DISPID kPersisted[]; static constexpr SIZE kDefaultPixels.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <iterator>
#include <string>

#include "frame/event_source.h"

namespace tdl {

// The stream format of the saved properties: a version, the count, then each property's value as
// a 32-bit integer in the order of kPersisted.
constexpr DWORD kPersistVersion = 0x54444C01;  // "TDL" 1

// A base class that Derived passes itself to. Derived supplies the window, the property list and
// kClassId, and the control's own Dual dispatch does the property work. Activation goes from
// DoVerb to Activate (in place first, then optionally UI), and InPlaceDeactivate undoes it through
// UIDeactivate before parking the window.
template <typename Derived, typename Dual, typename Source>
class OleControl
    : public EventSourceObject<Derived, Dual, Source, IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject,
                               IOleControl, IViewObject2, IPersistStreamInit, IPersistPropertyBag, IPersistStorage> {
 public:
  // view_sink_ holds the one reference that SetAdvise took.
  ~OleControl() override {
    if (view_sink_ != nullptr) view_sink_->Release();
  }

  // --- IOleObject ---
  STDMETHODIMP SetClientSite(IOleClientSite* site) override {
    // Only stores the site; activation waits for DoVerb, which may replace the site again.
    site_ = site;
    return S_OK;
  }
  STDMETHODIMP GetClientSite(IOleClientSite** site) override {
    if (site == nullptr) return E_POINTER;
    *site = ComPtr<IOleClientSite>(site_).Detach();
    return S_OK;
  }
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  // Closing always leaves in-place and UI activation. The save option is ignored and nothing is
  // saved here.
  STDMETHODIMP Close(DWORD) override {
    InPlaceDeactivate();
    return S_OK;
  }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    if (moniker != nullptr) *moniker = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override {
    if (data != nullptr) *data = nullptr;
    return E_NOTIMPL;
  }
  // Every showing verb funnels into Activate, and only OLEIVERB_UIACTIVATE also takes the focus. A
  // non-null site replaces the stored one first, so Activate queries the newest site.
  STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT position) override {
    return HResultExport(this->Where(), [&]() -> HRESULT {
      if (site != nullptr) site_ = site;
      switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_UIACTIVATE:
          return Activate(verb == OLEIVERB_UIACTIVATE, position);
        case OLEIVERB_HIDE:
          ShowWindow(Self().ControlWindow(), SW_HIDE);
          return S_OK;
        default:
          // Other negative (standard) verbs report E_NOTIMPL, and unknown non-negative verbs
          // report OLEOBJ_S_INVALIDVERB.
          return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
      }
    });
  }
  // The verbs come from the registry entries of Derived::kClassId, as does the user type below.
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override { return OleRegEnumVerbs(Derived::kClassId, verbs); }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* id) override {
    if (id == nullptr) return E_POINTER;
    *id = Derived::kClassId;
    return S_OK;
  }
  STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override {
    return OleRegGetUserType(Derived::kClassId, form, type);
  }
  // The extent is only stored and reported back; it never resizes the window, which only
  // SetObjectRects and Activate move.
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (size == nullptr) return E_POINTER;
    extent_ = *size;
    return S_OK;
  }
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (size == nullptr) return E_POINTER;
    *size = extent_;
    return S_OK;
  }
  // Of the advise connections, only the view sink of IViewObject2 is kept; these OLE advise
  // methods report no support.
  STDMETHODIMP Advise(IAdviseSink*, DWORD* cookie) override {
    if (cookie != nullptr) *cookie = 0;
    return OLE_E_ADVISENOTSUPPORTED;
  }
  STDMETHODIMP Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override {
    if (advise != nullptr) *advise = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }
  // INSIDEOUT with ACTIVATEWHENVISIBLE asks the container to activate the control in place as soon
  // as it is visible, and SETCLIENTSITEFIRST asks it to set the client site before loading.
  STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override {
    if (status == nullptr) return E_POINTER;
    *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
              OLEMISC_SETCLIENTSITEFIRST;
    return S_OK;
  }
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // --- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject ---
  STDMETHODIMP GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = Self().ControlWindow();
    // Reports E_FAIL while Derived has no window.
    return *window != nullptr ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // in_place_ is cleared first, so a nested call from ParkWindow or the site returns at once. UI
  // deactivation runs before parking, so the site hears OnUIDeactivate before OnInPlaceDeactivate.
  STDMETHODIMP InPlaceDeactivate() override {
    if (!in_place_) return S_OK;
    in_place_ = false;
    UIDeactivate();
    Self().ParkWindow();
    if (ComPtr<IOleInPlaceSite> site = site_.template Query<IOleInPlaceSite>()) site->OnInPlaceDeactivate();
    return S_OK;
  }
  // Only the flag and the site's notice; focus and the window are left as they are.
  STDMETHODIMP UIDeactivate() override {
    if (!ui_active_) return S_OK;
    ui_active_ = false;
    if (ComPtr<IOleInPlaceSite> site = site_.template Query<IOleInPlaceSite>()) site->OnUIDeactivate(FALSE);
    return S_OK;
  }
  // Only the position rectangle is used; the clip rectangle is ignored.
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT) override {
    if (position == nullptr) return E_POINTER;
    MoveWindow(Self().ControlWindow(), position->left, position->top, position->right - position->left,
               position->bottom - position->top, TRUE);
    return S_OK;
  }
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
  // S_FALSE means no accelerator is handled here, so the container processes the message itself.
  STDMETHODIMP TranslateAccelerator(LPMSG) override { return S_FALSE; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

  // --- IOleControl ---
  STDMETHODIMP GetControlInfo(CONTROLINFO* info) override {
    if (info == nullptr) return E_POINTER;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
  }
  STDMETHODIMP OnMnemonic(LPMSG) override { return S_OK; }
  STDMETHODIMP OnAmbientPropertyChange(DISPID) override { return S_OK; }
  STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }

  // --- IViewObject2 ---
  STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                    BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
    // The window paints itself into the caller's DC through WM_PRINT. The viewport origin moves to
    // the top-left of bounds, so the window's own coordinates land there, and is restored
    // afterwards. Only that corner of bounds is used, and nothing is scaled to its size.
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (dc == nullptr || bounds == nullptr) return E_INVALIDARG;
    POINT old{};
    SetViewportOrgEx(dc, bounds->left, bounds->top, &old);
    SendMessageW(Self().ControlWindow(), WM_PRINT, reinterpret_cast<WPARAM>(dc),
                 PRF_CLIENT | PRF_CHILDREN | PRF_NONCLIENT | PRF_ERASEBKGND);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
    return S_OK;
  }
  STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** set) override {
    if (set != nullptr) *set = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD* freeze) override {
    if (freeze != nullptr) *freeze = 0;
    return E_NOTIMPL;
  }
  STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
  // AddRef comes before Release, so passing the sink already held never drops it to zero. Aspects
  // and flags are ignored, and GetAdvise reports content with no flags.
  STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink* sink) override {
    if (sink != nullptr) sink->AddRef();
    if (view_sink_ != nullptr) view_sink_->Release();
    view_sink_ = sink;
    return S_OK;
  }
  // The returned sink carries its own reference for the caller.
  STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override {
    if (aspects != nullptr) *aspects = DVASPECT_CONTENT;
    if (flags != nullptr) *flags = 0;
    if (sink != nullptr) {
      *sink = view_sink_;
      if (view_sink_ != nullptr) view_sink_->AddRef();
    }
    return S_OK;
  }
  // The view extent is the same stored HIMETRIC extent, whatever the index or target device.
  STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override { return GetExtent(aspect, size); }

  // --- IPersist, IPersistStreamInit, IPersistPropertyBag, IPersistStorage ---
  STDMETHODIMP GetClassID(CLSID* id) override { return GetUserClassID(id); }
  // Always worth saving: a container that asks first never loses a change.
  STDMETHODIMP IsDirty() override { return S_OK; }
  // Nothing to reset: the properties keep the values Derived gave them.
  STDMETHODIMP InitNew() override { return S_OK; }
  // Rejects a different version or property count, then puts each value in kPersisted order
  // through the interface's own put. A value that a property refuses throws and stops the load,
  // leaving the properties before it already set.
  STDMETHODIMP Load(IStream* stream) override {
    return HResultExport(this->Where(), [&] {
      if (stream == nullptr) throw ComFailure{E_POINTER};
      DWORD header[2] = {};
      ReadAll(stream, header, sizeof header);
      if (header[0] != kPersistVersion || header[1] != std::size(Derived::kPersisted)) throw ComFailure{STG_E_INVALIDHEADER};
      for (DISPID id : Derived::kPersisted) {
        LONG value = 0;
        ReadAll(stream, &value, sizeof value);
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_I4;
        V_I4(&v) = value;
        PutProperty(id, v);
      }
    });
  }
  // The clear-dirty flag is ignored, since IsDirty always reports a change.
  STDMETHODIMP Save(IStream* stream, BOOL) override {
    return HResultExport(this->Where(), [&] {
      if (stream == nullptr) throw ComFailure{E_POINTER};
      const DWORD header[2] = {kPersistVersion, static_cast<DWORD>(std::size(Derived::kPersisted))};
      WriteAll(stream, header, sizeof header);
      for (DISPID id : Derived::kPersisted) {
        const LONG value = GetProperty(id);
        WriteAll(stream, &value, sizeof value);
      }
    });
  }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override {
    if (size == nullptr) return E_POINTER;
    // Matches Save exactly: for three entries in kPersisted, 4 × (2 + 3) = 20 bytes.
    size->QuadPart = sizeof(DWORD) * (2 + std::size(Derived::kPersisted));
    return S_OK;
  }
  // Each property is looked up by its type-library name. An entry that is missing or unreadable is
  // skipped, and the property keeps its current value. Presetting VT_I4 asks the bag for an
  // integer.
  STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override {
    return HResultExport(this->Where(), [&] {
      if (bag == nullptr) throw ComFailure{E_POINTER};
      for (DISPID id : Derived::kPersisted) {
        const std::wstring name = PropertyName(id);
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_I4;
        if (SUCCEEDED(bag->Read(name.c_str(), &v, log))) {
          PutProperty(id, v);
          // Cleared only after a successful read, the only case in which the bag filled it.
          VariantClear(&v);
        }
      }
    });
  }
  // Writes each property as VT_I4 under its type-library name. The first failed Write stops the
  // save, leaving the properties before it written.
  STDMETHODIMP Save(IPropertyBag* bag, BOOL, BOOL) override {
    return HResultExport(this->Where(), [&] {
      if (bag == nullptr) throw ComFailure{E_POINTER};
      for (DISPID id : Derived::kPersisted) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_I4;
        V_I4(&v) = GetProperty(id);
        ThrowIfFailed(bag->Write(PropertyName(id).c_str(), &v));
      }
    });
  }
  STDMETHODIMP InitNew(IStorage*) override { return S_OK; }
  // Inside a storage, the content is the same stream format as for IPersistStreamInit, in a stream
  // named kContents.
  STDMETHODIMP Load(IStorage* storage) override {
    if (storage == nullptr) return E_POINTER;
    ComPtr<IStream> stream;
    const HRESULT hr = storage->OpenStream(kContents, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Out());
    return FAILED(hr) ? hr : Load(stream.Get());
  }
  STDMETHODIMP Save(IStorage* storage, BOOL) override {
    if (storage == nullptr) return E_POINTER;
    ComPtr<IStream> stream;
    // STGM_CREATE replaces a Contents stream left by an earlier save.
    const HRESULT hr = storage->CreateStream(kContents, STGM_WRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0, stream.Out());
    return FAILED(hr) ? hr : Save(stream.Get(), TRUE);
  }
  STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
  STDMETHODIMP HandsOffStorage() override { return S_OK; }

 protected:
  // Converts the default size from pixels to HIMETRIC (hundredths of a millimetre). At 96 pixels
  // per inch, 100 pixels give MulDiv(100, 2540, 96) = 2646.
  OleControl() {
    // HIMETRIC from the default size in pixels.
    HDC screen = GetDC(nullptr);
    extent_.cx = MulDiv(Derived::kDefaultPixels.cx, 2540, GetDeviceCaps(screen, LOGPIXELSX));
    extent_.cy = MulDiv(Derived::kDefaultPixels.cy, 2540, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
  }

 private:
  static constexpr const wchar_t* kContents = L"Contents";

  Derived& Self() { return *static_cast<Derived*>(this); }
  // The Dual view of the same object, used to call its own Invoke; the cast goes through Derived
  // so the Dual base subobject is found.
  Dual* Interface() { return static_cast<Dual*>(static_cast<Derived*>(this)); }

  // In-place activation happens once: the site must answer S_OK to CanInPlaceActivate. The window
  // is then moved into the site's window, at the place the site reports or at position when the
  // verb gave one. The frame and document are fetched only because GetWindowContext fills them. UI
  // activation is a separate step, done again only after UIDeactivate.
  HRESULT Activate(bool ui_activate, LPCRECT position) {
    ComPtr<IOleInPlaceSite> site = site_.template Query<IOleInPlaceSite>();
    if (!site) return E_NOINTERFACE;
    if (!in_place_) {
      if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
      site->OnInPlaceActivate();
      HWND parent = nullptr;
      if (FAILED(site->GetWindow(&parent)) || parent == nullptr) return E_FAIL;
      ComPtr<IOleInPlaceFrame> frame;
      ComPtr<IOleInPlaceUIWindow> document;
      RECT place{};
      RECT clip{};
      OLEINPLACEFRAMEINFO info{};
      info.cb = sizeof info;
      site->GetWindowContext(frame.Out(), document.Out(), &place, &clip, &info);
      if (position != nullptr) place = *position;
      HWND window = Self().ControlWindow();
      SetParent(window, parent);
      MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
      // SW_SHOWNA shows the window without taking activation from the container.
      ShowWindow(window, SW_SHOWNA);
      in_place_ = true;
    }
    if (ui_activate && !ui_active_) {
      ui_active_ = true;
      site->OnUIActivate();
      SetFocus(Self().ControlWindow());
    }
    return S_OK;
  }

  // The name is the DISPID's name in Dual's type description; the property bag stores each value
  // under it.
  std::wstring PropertyName(DISPID id) {
    ComPtr<ITypeInfo> info = OwnTypeInfo(__uuidof(Dual));
    BSTR name = nullptr;
    ThrowIfFailed(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr));
    std::wstring out = name;
    SysFreeString(name);
    return out;
  }
  // Reads through the control's own Invoke with no arguments and locale 0, then converts to VT_I4,
  // so any property type that converts saves as an integer. The conversion's result is checked
  // only after result is cleared, so result is released on both paths.
  LONG GetProperty(DISPID id) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{};
    ThrowIfFailed(Interface()->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr));
    VARIANT number;
    VariantInit(&number);
    const HRESULT hr = VariantChangeType(&number, &result, 0, VT_I4);
    VariantClear(&result);
    ThrowIfFailed(hr);
    return V_I4(&number);
  }
  // The value goes as the one named argument DISPID_PROPERTYPUT, as a property put requires. The
  // description is copied before all three strings are freed, so the thrown ComError still carries
  // it.
  void PutProperty(DISPID id, VARIANT& value) {
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &put, 1, 1};
    EXCEPINFO exception{};
    const HRESULT hr = Interface()->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &exception, nullptr);
    std::u16string text = exception.bstrDescription != nullptr
                              ? reinterpret_cast<const char16_t*>(exception.bstrDescription)
                              : u"";
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    if (FAILED(hr)) throw ComError(hr, text);
  }
  // A short read counts as a failure, so a truncated stream fails the load instead of supplying
  // partial values; WriteAll treats a short write the same way.
  static void ReadAll(IStream* stream, void* data, ULONG size) {
    ULONG read = 0;
    ThrowIfFailed(stream->Read(data, size, &read));
    if (read != size) throw ComFailure{STG_E_READFAULT};
  }
  static void WriteAll(IStream* stream, const void* data, ULONG size) {
    ULONG written = 0;
    ThrowIfFailed(stream->Write(data, size, &written));
    if (written != size) throw ComFailure{STG_E_WRITEFAULT};
  }

  // Set by SetClientSite or DoVerb, and queried for IOleInPlaceSite at each activation step.
  ComPtr<IOleClientSite> site_;
  IAdviseSink* view_sink_ = nullptr;
  // In HIMETRIC; it starts at Derived's default pixel size.
  SIZEL extent_{};
  // True from window placement in Activate until InPlaceDeactivate.
  bool in_place_ = false;
  // Set only after in-place activation succeeded, and InPlaceDeactivate clears it first, so it is
  // true only while in_place_ is.
  bool ui_active_ = false;
};

}  // namespace tdl
