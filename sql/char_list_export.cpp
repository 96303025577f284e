// GetCharList: the character that separates arguments in worksheet formulas on this machine,
// from the user's regional settings as they stand at the call.
#include <windows.h>

#include "frame/boundary.h"
#include "frame/export.h"
#include "sql/core/char_list.h"

namespace tdl {
namespace {

// The first character of a regional setting of the user; 0 when it cannot be read.
char16_t FirstCharacterOf(LCTYPE item) {
  wchar_t buffer[16] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, 16) <= 0) return 0;
  return static_cast<char16_t>(buffer[0]);
}

}  // namespace
}  // namespace tdl

// 59 (";") or 44 (","), in the whole 32-bit result so that VBA may declare it As Integer or Long.
TDL_EXPORT(LONG, GetCharList, ()) {
  return tdl::ScalarExport<LONG>(44, [] {
    return static_cast<LONG>(tdl::GetCharList(tdl::FirstCharacterOf(LOCALE_SLIST),
                                              tdl::FirstCharacterOf(LOCALE_SDECIMAL),
                                              tdl::FirstCharacterOf(LOCALE_STHOUSAND)));
  });
}
