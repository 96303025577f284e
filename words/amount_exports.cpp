// Amounts in words for invoices and vouchers: VND in Vietnamese, USD in English.
#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/regional_settings.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "words/core/amount_in_words.h"

namespace tdl {
namespace {

constexpr std::u16string_view kValueError = u"#VALUE";
constexpr size_t kLegacyTextLimit = 255;

// Legacy-coded words go through the system ANSI code page and keep at most 255 characters, the
// form in which cells with a TCVN3 or VNI font have always received them.
std::u16string ThroughAnsiCodePage(std::u16string_view text) {
  std::string ansi = UnicodeToAnsi(text);
  if (ansi.size() > kLegacyTextLimit) ansi.resize(kLegacyTextLimit);
  return AnsiToUnicode(ansi);
}

void SetValueError(ResultSlot& slot) { slot.SetText(kValueError); }

}  // namespace
}  // namespace tdl

using namespace tdl;

TDL_EXPORT(VARIANT*, VND, (VARIANT * result, double amount, LONG coding, VARIANT unit, LONG separator)) {
  return VariantExport(
      result,
      [&](ResultSlot& slot) {
        ArgCopy unitArg(unit);
        std::u16string words = VndWords(amount, coding, unitArg.Text(), LOWORD(separator) != 0,
                                        UserDecimalSeparator());
        if ((coding == 1 || coding == 2) && words != kValueError) words = ThroughAnsiCodePage(words);
        slot.SetText(words);
      },
      SetValueError);
}

TDL_EXPORT(VARIANT*, USD, (VARIANT * result, double amount, VARIANT currency)) {
  return VariantExport(
      result,
      [&](ResultSlot& slot) {
        ArgCopy currencyArg(currency);
        slot.SetText(UsdWords(amount, currencyArg.Text(), UserDecimalSeparator()));
      },
      SetValueError);
}
