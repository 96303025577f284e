// The seven creatable classes of the library, in the order their factories are made, with what
// registration writes for each.
#pragma once

#include <windows.h>

#include <span>

#include "type_library.h"

namespace tdl {

struct ComClass {
  const CLSID* id;
  const char16_t* name;           // the programmatic identifier is "Tandelo." + name
  const char16_t* documentation;  // the class's documentation string
  bool control;                   // ActiveX control entries
  int toolbox_bitmap;             // bitmap resource of a control
  DWORD misc_status;              // OLEMISC flags of a control
  // The class factory, asked for `iid`.
  HRESULT (*get_factory)(REFIID iid, void** out);
};

std::span<const ComClass> ComClasses();
const ComClass* FindComClass(REFCLSID id);

// The type library's version (its identifier is LIBID_Tandelo).
constexpr WORD kTypeLibraryMajor = 2;
constexpr WORD kTypeLibraryMinor = 0;

}  // namespace tdl
