/*
 * Reads the integer major number from an Office Version text such as "16.0".
 */
#include "windows/core/office_version.h"

namespace tdl {

namespace {
bool AllDigits(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  // An empty run, as in "" or ".5", is rejected.
  return !text.empty();
}
}  // namespace

std::optional<int> OfficeMajorVersion(std::u16string_view version) {
  const std::size_t point = version.find(u'.');
  const std::u16string_view major = version.substr(0, point);
  // Nine digits always fit in int, so the accumulation below cannot overflow.
  if (!AllDigits(major) || major.size() > 9) return std::nullopt;
  // Only one point is allowed: "16.0.1" and "16." fail because the rest after the point is not all
  // digits.
  if (point != std::u16string_view::npos && !AllDigits(version.substr(point + 1))) return std::nullopt;
  int value = 0;
  for (const char16_t c : major) value = value * 10 + (c - u'0');
  return value;
}

}  // namespace tdl
