// The yardstick of the export benchmark: an export of the library's shape (standard calling
// convention, hidden result address, Text by value) that does nothing but copy its text argument
// into a new BSTR result. Anything but text gives the empty text.
#include <windows.h>
#include <oleauto.h>

#include "frame/export.h"

TDL_EXPORT(VARIANT*, CopyText, (VARIANT * result, VARIANT text)) {
  VariantClear(result);
  V_VT(result) = VT_BSTR;
  V_BSTR(result) = nullptr;
  if (V_VT(&text) == VT_BSTR && V_BSTR(&text) != nullptr) {
    V_BSTR(result) = SysAllocStringLen(V_BSTR(&text), SysStringLen(V_BSTR(&text)));
  }
  return result;
}
