#include "frame/own_type_library.h"

#include "frame/module_state.h"
#include "frame/variant_args.h"

namespace tdl {

ITypeLib* OwnTypeLibrary() {
  // Kept for the process: the platform caches loaded type libraries anyway.
  static ITypeLib* library = nullptr;
  if (library == nullptr) {
    wchar_t path[MAX_PATH] = {};
    if (GetModuleFileNameW(LibraryInstance(), path, MAX_PATH) == 0) throw ComFailure{E_FAIL};
    ThrowIfFailed(LoadTypeLibEx(path, REGKIND_NONE, &library));
  }
  return library;
}

ComPtr<ITypeInfo> OwnTypeInfo(REFGUID guid) {
  ComPtr<ITypeInfo> info;
  ThrowIfFailed(OwnTypeLibrary()->GetTypeInfoOfGuid(guid, info.Out()));
  return info;
}

}  // namespace tdl
