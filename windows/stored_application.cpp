#include "windows/stored_application.h"

#include "frame/variant_args.h"

namespace tdl {

namespace {
// Empty when the library is loaded (a zeroed Variant is Empty); only the add-in sets it.
VARIANT g_stored_application{};
}  // namespace

void CopyStoredApplication(VARIANT* out) {
  ThrowIfFailed(VariantClear(out));
  ThrowIfFailed(VariantCopy(out, &g_stored_application));
}

void SetStoredApplication(IDispatch* application) {
  // The new reference is taken before the old one goes, so storing the same object again is safe.
  VARIANT next{};
  if (application != nullptr) {
    application->AddRef();
    V_VT(&next) = VT_DISPATCH;
    V_DISPATCH(&next) = application;
  }
  VARIANT previous = g_stored_application;
  g_stored_application = next;
  VariantClear(&previous);
}

void ClearStoredApplication() { SetStoredApplication(nullptr); }

}  // namespace tdl
