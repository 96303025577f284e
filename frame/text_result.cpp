#include "frame/text_result.h"

#include <climits>

namespace tdl {

Bstr AllocateText(std::size_t capacity) {
  // A BSTR's length prefix counts bytes in 32 bits.
  if (capacity > (UINT_MAX - 16) / sizeof(OLECHAR)) throw std::bad_alloc();
  Bstr text = Bstr::Adopt(SysAllocStringLen(nullptr, static_cast<UINT>(capacity)));
  if (text.Get() == nullptr) throw std::bad_alloc();
  return text;
}

void SetWrittenText(ResultSlot& slot, Bstr text, std::size_t length) {
  if (length == 0) {
    slot.SetText({});
    return;
  }
  if (length < SysStringLen(text.Get())) {
    // Shrinks in place: the text already stands at the start of the string.
    BSTR raw = text.Release();
    if (!SysReAllocStringLen(&raw, raw, static_cast<UINT>(length))) {
      SysFreeString(raw);
      throw std::bad_alloc();
    }
    text = Bstr::Adopt(raw);
  }
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = text.Release();
  slot.Set(v);
}

}  // namespace tdl
