// The in-process server: the class table, the module count and the standard server entries.
#include <windows.h>

#include "controls/com_controls.h"
#include "frame/boundary.h"
#include "frame/com_classes.h"
#include "frame/com_object.h"
#include "frame/com_registration.h"
#include "frame/export.h"
#include "taskpanes/taskpane_factories.h"

namespace tdl {
namespace {

// Counts living ComObject instances plus LockServer locks. ModuleLock and ModuleUnlock change it
// with interlocked calls, and DllCanUnloadNow reads it.
LONG g_module_count = 0;

constexpr DWORD kSimpleFrameLikeLabel = OLEMISC_SIMPLEFRAME | OLEMISC_ACTSLIKELABEL;

// The class table: DllGetClassObject looks classes up here by id, and registration writes CLSID
// and ProgID keys for every entry, adding control entries for those flagged as controls.
const ComClass kClasses[] = {
    {&CLSID_KavTaskPaneCOM, u"KavTaskPaneCOM", u"KavTaskPaneCOM Object", false, 0, 0, GetAddInFactory},
    {&CLSID_Progress, u"Progress", u"Progress", false, 0, 0, GetProgressFactory},
    {&CLSID_TrackBar, u"TrackBar", u"TrackBar Control", true, 1, 0, GetTrackBarFactory},
    {&CLSID_clsTimer, u"clsTimer", u"Timer Control", true, 2, 0, GetTimerFactory},
    {&CLSID_KavTaskPaneClient, u"KavTaskPaneClient", u"KavTaskPaneClient Control", true, 1, kSimpleFrameLikeLabel,
     GetTaskPaneClientFactory},
    {&CLSID_KavTaskPane, u"KavTaskPane", u"KavTaskPane Object", false, 0, 0, GetTaskPaneFactory},
    {&CLSID_KavTaskPanes, u"KavTaskPanes", u"KavTaskPanes Object", false, 0, 0, GetTaskPanesFactory},
};

const ErrorSource kServer{&IID_IClassFactory, u"Tandelo"};

}  // namespace

void ModuleLock() { InterlockedIncrement(&g_module_count); }
void ModuleUnlock() { InterlockedDecrement(&g_module_count); }
// A plain read, and the count may change as soon as it returns.
LONG ModuleLockCount() { return g_module_count; }

std::span<const ComClass> ComClasses() { return kClasses; }

// A linear search over the seven entries; an unknown id gives null.
const ComClass* FindComClass(REFCLSID id) {
  for (const ComClass& c : kClasses) {
    if (IsEqualCLSID(*c.id, id)) return &c;
  }
  return nullptr;
}

}  // namespace tdl

using namespace tdl;

TDL_EXPORT(HRESULT, DllGetClassObject, (REFCLSID clsid, REFIID iid, void** out)) {
  return HResultExport(kServer, [&] {
    // A null out pointer is refused first; otherwise *out is cleared before the lookup. An id not
    // in the table answers CLASS_E_CLASSNOTAVAILABLE, and a known id hands the request to that
    // class's factory getter.
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    const ComClass* c = FindComClass(clsid);
    return c == nullptr ? CLASS_E_CLASSNOTAVAILABLE : c->get_factory(iid, out);
  });
}

// Unloading is allowed only while no object is alive and no server lock is held.
TDL_EXPORT(HRESULT, DllCanUnloadNow, ()) { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

TDL_EXPORT(HRESULT, DllRegisterServer, ()) {
  return HResultExport(kServer, [] { return RegisterServer(RegistrationScope::kMachine); });
}

TDL_EXPORT(HRESULT, DllUnregisterServer, ()) {
  return HResultExport(kServer, [] { return UnregisterServer(RegistrationScope::kMachine); });
}

// regsvr32 /n /i:user registers for the current user only (under its own classes); any other
// command line registers for the machine.
TDL_EXPORT(HRESULT, DllInstall, (BOOL install, LPCWSTR command_line)) {
  return HResultExport(kServer, [&] {
    // lstrcmpiW ignores case, so "USER" also selects the user scope. A null command line selects
    // the machine.
    const RegistrationScope scope = command_line != nullptr && lstrcmpiW(command_line, L"user") == 0
                                        ? RegistrationScope::kUser
                                        : RegistrationScope::kMachine;
    // install FALSE runs unregistration for the same scope.
    return install ? RegisterServer(scope) : UnregisterServer(scope);
  });
}
