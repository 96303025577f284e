#include "frame/boundary.h"

#include "frame/com_handles.h"

namespace tdl {

void ResultSlot::Set(VARIANT value) {
  VariantClear(target_);
  *target_ = value;
}

void ResultSlot::SetText(std::u16string_view text) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = Bstr(text).Release();
  Set(v);
}

}  // namespace tdl
