// The library's own type library (resource TYPELIB 1 of the library file), loaded once and kept
// for the life of the process, and the type descriptions that the COM objects dispatch through.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "frame/com_ptr.h"

namespace tdl {

// The type library; ComFailure when it cannot be loaded.
ITypeLib* OwnTypeLibrary();
// The type description of `guid` (an interface or a class); ComFailure when there is none.
ComPtr<ITypeInfo> OwnTypeInfo(REFGUID guid);

}  // namespace tdl
