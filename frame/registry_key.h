// One open registry key, closed on destruction.
#pragma once

#include <windows.h>

#include "frame/unique.h"

namespace tdl {

inline void CloseRegistryKey(HKEY key) { RegCloseKey(key); }
using RegistryKey = Unique<HKEY, CloseRegistryKey>;

}  // namespace tdl
