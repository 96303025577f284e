/*
 * Points a text view at the caller's BSTR, direct or by reference, or at a private converted
 * string.
 */
#include "frame/text_arg.h"

#include "frame/text.h"
#include "frame/variant_args.h"

namespace tdl {

TextArg::TextArg(const VARIANT& caller) {
  if (V_VT(&caller) == VT_BSTR) {
    view_ = BstrView(V_BSTR(&caller));
  } else if (V_VT(&caller) == (VT_BSTR | VT_BYREF) && V_BSTRREF(&caller) != nullptr) {
    view_ = BstrView(*V_BSTRREF(&caller));
  } else {
    ArgCopy copy(caller);
    converted_ = copy.Text();
    view_ = converted_;
  }
}

}  // namespace tdl
