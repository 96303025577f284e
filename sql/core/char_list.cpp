/*
 * Picks the formula argument separator: any one regional setting that suggests the semicolon style
 * selects 59.
 */
#include "sql/core/char_list.h"

namespace tdl {

std::int16_t GetCharList(char16_t listSeparator, char16_t decimalSeparator,
                         char16_t thousandsSeparator) {
  if (listSeparator == u';' || decimalSeparator == u',' || thousandsSeparator == u'.') return 59;
  return 44;
}

}  // namespace tdl
