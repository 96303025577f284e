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

}  // namespace tdl
