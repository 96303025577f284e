#include "frame/variant_args.h"

#include "frame/text.h"

namespace tdl {

ArgCopy::ArgCopy(const VARIANT& caller) {
  if (V_VT(&caller) < VT_BSTR) {
    *copy_ = caller;  // no resources to share
    return;
  }
  ThrowIfFailed(VariantCopy(copy_.Get(), const_cast<VARIANT*>(&caller)));
}

std::u16string ArgCopy::Text() {
  if (copy_.Type() != VT_BSTR) {
    ThrowIfFailed(VariantChangeTypeEx(copy_.Get(), copy_.Get(), LOCALE_USER_DEFAULT, 0, VT_BSTR));
  }
  return std::u16string(BstrView(V_BSTR(copy_.Get())));
}

}  // namespace tdl
