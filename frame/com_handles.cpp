#include "frame/com_handles.h"

#include <new>

#include "frame/core/checked_size.h"
#include "frame/text.h"

namespace tdl {

Bstr::Bstr(std::u16string_view text) {
  if (text.empty()) return;
  // The platform adds its length prefix and terminator to the bytes without checking.
  const auto bytes = CheckedByteSize(text.size(), sizeof(char16_t));
  if (!bytes || !CheckedSum(*bytes, sizeof(DWORD) + sizeof(char16_t))) throw std::bad_alloc();
  bstr_ = SysAllocStringLen(AsWide(text.data()), static_cast<UINT>(text.size()));
  if (bstr_ == nullptr) throw std::bad_alloc();
}

}  // namespace tdl
