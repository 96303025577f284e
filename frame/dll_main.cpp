// Library start and stop. Initialisation runs in a fixed order when Windows loads the library;
// there is no other start-up.
#include "frame/module_state.h"
#include "taskpanes/addin_state.h"

namespace tdl {
namespace {
UINT g_ansi_code_page = CP_ACP;
HINSTANCE g_instance = nullptr;
}  // namespace

UINT SystemAnsiCodePage() { return g_ansi_code_page; }
HINSTANCE LibraryInstance() { return g_instance; }

}  // namespace tdl

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    tdl::g_instance = instance;
    tdl::g_ansi_code_page = GetACP();
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    // Unloaded by FreeLibrary (not at process exit, where Office's objects may be gone already):
    // the add-in's references go back to Office.
    tdl::ReleaseAddInState();
  }
  return TRUE;
}
