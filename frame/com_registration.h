// What registration writes: the type library, the classes with their programmatic identifiers
// and control entries, and the Office add-in keys of the five applications.
#pragma once

#include <windows.h>

namespace tdl {

enum class RegistrationScope { kMachine, kUser };

// Writes every entry; on failure removes what it wrote and returns the failure.
HRESULT RegisterServer(RegistrationScope scope);
// Removes every entry that RegisterServer writes (absent ones are fine).
HRESULT UnregisterServer(RegistrationScope scope);

}  // namespace tdl
