#include "frame/com_handles.h"

#include <new>

#include "frame/text.h"

namespace tdl {

Bstr::Bstr(std::u16string_view text) {
  if (text.empty()) return;
  bstr_ = SysAllocStringLen(AsWide(text.data()), static_cast<UINT>(text.size()));
  if (bstr_ == nullptr) throw std::bad_alloc();
}

}  // namespace tdl
