/*
 * Reads the user's decimal and date separators from the locale, with a fixed fallback when a read
 * fails.
 */
#include "frame/regional_settings.h"

#include <windows.h>

#include "frame/text.h"

namespace tdl {
namespace {

std::u16string UserLocaleText(LCTYPE item, const char16_t* fallback) {
  wchar_t buffer[16] = {};
  const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, 16);
  // n counts the terminating null: 0 is a failure (also a value over 15 units), 1 an empty value;
  // both give the fallback.
  if (n <= 1) return fallback;
  return std::u16string(AsUtf16(buffer), static_cast<size_t>(n - 1));
}

}  // namespace

std::u16string UserDecimalSeparator() { return UserLocaleText(LOCALE_SDECIMAL, u"."); }

std::u16string UserDateSeparator() { return UserLocaleText(LOCALE_SDATE, u"/"); }

}  // namespace tdl
