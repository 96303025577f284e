// The button caption exports: workbook code chooses what the buttons of customised message boxes
// say, loads the English or Vietnamese defaults, and saves and restores its choice.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/export.h"
#include "frame/safe_array_lock.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "windows/button_caption_list.h"

namespace tdl {
namespace {

// A caption argument as text; Null, and a missing optional argument, give the empty text.
std::u16string CaptionText(const VARIANT& value) {
  if (V_VT(&value) == VT_NULL || V_VT(&value) == VT_ERROR) return {};
  ArgCopy copy(value);
  return copy.Text();
}

// An array element as text; what cannot be taken as text gives the empty text.
std::u16string ElementText(const VARIANT& element) {
  ScopedVariant text;
  if (FAILED(VariantChangeTypeEx(text.Get(), const_cast<VARIANT*>(&element), LOCALE_USER_DEFAULT, 0, VT_BSTR))) {
    return {};
  }
  return std::u16string(BstrView(V_BSTR(text.Get())));
}

// The texts of every element of a Variant array in storage order; none when it cannot be read.
// The array is locked while it is read and unlocked on every path: an element whose default
// member faults is contained here, inside the lock's lifetime, and the whole read fails.
std::optional<std::vector<std::u16string>> ArrayTexts(SAFEARRAY* array) {
  if (array == nullptr) return std::nullopt;
  const SafeArrayLock lock(array);
  if (!lock.locked()) return std::nullopt;
  unsigned long count = SafeArrayGetDim(array) == 0 ? 0 : 1;
  for (UINT d = 0; d < SafeArrayGetDim(array); ++d) count *= array->rgsabound[d].cElements;
  const auto* elements = static_cast<const VARIANT*>(array->pvData);
  std::vector<std::u16string> texts;
  if (!RunContained([&] {
        for (unsigned long i = 0; i < count; ++i) texts.push_back(ElementText(elements[i]));
      })) {
    return std::nullopt;
  }
  return texts;
}

bool LowByte(LONG value) { return (value & 0xFF) != 0; }

}  // namespace
}  // namespace tdl

using namespace tdl;

// Declare Sub DefButton Lib "Tandelo.ocx" (ByVal English As Boolean, ByVal Force As Boolean)
TDL_EXPORT(void, DefButton, (LONG english, LONG force)) {
  ProcedureExport([&] { CurrentButtonCaptions().LoadDefaults(LowByte(english), LowByte(force)); });
}

// Declare Sub RestoreButtonText Lib "Tandelo.ocx" (ByVal English As Boolean)
TDL_EXPORT(void, RestoreButtonText, (LONG english)) {
  ProcedureExport([&] { CurrentButtonCaptions().LoadDefaults(LowByte(english), true); });
}

// Declare Sub SetButtonText Lib "Tandelo.ocx" (ByVal Index As Long, ByVal Text As Variant)
TDL_EXPORT(void, SetButtonText, (LONG index, VARIANT text)) {
  ProcedureExport([&] { CurrentButtonCaptions().SetCaption(index, CaptionText(text)); });
}

// Declare Sub SetButtonTextExt Lib "Tandelo.ocx" (Optional ByVal OK As Variant, ... twelve in all)
TDL_EXPORT(void, SetButtonTextExt,
           (VARIANT t1, VARIANT t2, VARIANT t3, VARIANT t4, VARIANT t5, VARIANT t6, VARIANT t7, VARIANT t8,
            VARIANT t9, VARIANT t10, VARIANT t11, VARIANT t12)) {
  ProcedureExport([&] {
    const VARIANT* arguments[12] = {&t1, &t2, &t3, &t4, &t5, &t6, &t7, &t8, &t9, &t10, &t11, &t12};
    std::array<std::u16string, 12> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = CaptionText(*arguments[i]);
    CurrentButtonCaptions().SetFirstTwelve(texts);
  });
}

// Declare Function SetButtonTextArr Lib "Tandelo.ocx" (ByRef Captions As Variant) As Long
TDL_EXPORT(LONG, SetButtonTextArr, (VARIANT * captions)) {
  return ScalarExport<LONG>(-1, [&]() -> LONG {
    if (V_VT(captions) != (VT_ARRAY | VT_VARIANT)) return -1;
    std::optional<std::vector<std::u16string>> texts = ArrayTexts(V_ARRAY(captions));
    // An array that cannot be read, or holds nothing, changes nothing.
    if (!texts || texts->empty()) return -1;
    return CurrentButtonCaptions().SetAll(std::move(*texts));
  });
}

// Declare Function GetButtonText Lib "Tandelo.ocx" (ByVal Index As Long, ByVal English As Boolean) As Variant
TDL_EXPORT(VARIANT*, GetButtonText, (VARIANT * result, LONG index, LONG english)) {
  return TextExport(result, [&](ResultSlot& slot) {
    slot.SetText(CurrentButtonCaptions().Caption(index, (english & 0xFFFF) != 0));
  });
}

// Declare Sub SaveButtons Lib "Tandelo.ocx" ()
TDL_EXPORT(void, SaveButtons, ()) {
  ProcedureExport([] { CurrentButtonCaptions().Save(); });
}

// Declare Sub RestoreButtons Lib "Tandelo.ocx" ()
TDL_EXPORT(void, RestoreButtons, ()) {
  ProcedureExport([] { CurrentButtonCaptions().Restore(); });
}
