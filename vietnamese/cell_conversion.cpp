// UNC_: the in-place form of UNC for cell texts. Given a text, or an object such as a one-cell
// Range whose Value it reads itself, it returns the Unicode form of the TCVN3 text. Unlike the
// other exports it takes no private copy of its argument: it reads the caller's Variant as it
// stands and releases nothing in it.
#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/export.h"
#include "frame/late_bound_call.h"
#include "frame/text.h"
#include "vietnamese/core/conversions.h"

namespace tdl {
namespace {

// The object's Value read through the pending argument list; a failed read has been reported in
// a box and gives the empty text, as does a Value that is not text.
std::u16string ConvertValueOf(IDispatch* object) {
  ClearArgs();
  ScopedVariant value;
  if (!GetProp(object, value.Get(), u"Value", imReport)) return {};
  if (value.Type() != VT_BSTR) return {};
  return Tcvn3ToUnicodeText(BstrView(V_BSTR(value.Get())));
}

}  // namespace
}  // namespace tdl

using namespace tdl;

// Declare Function UNC_ Lib "Tandelo.ocx" (ByVal Value As Variant) As Variant
TDL_EXPORT(VARIANT*, UncInPlace, (VARIANT * result, VARIANT value)) {
  return TextExport(result, [&](ResultSlot& slot) {
    switch (V_VT(&value)) {
      case VT_BSTR: slot.SetText(Tcvn3ToUnicodeText(BstrView(V_BSTR(&value)))); break;
      case VT_DISPATCH: slot.SetText(ConvertValueOf(V_DISPATCH(&value))); break;
      default: slot.SetText({}); break;  // Empty, Null, and whatever UNC_ does not convert
    }
  });
}
