// The Office major version: the integer value of an Office Application's Version text.
#pragma once

#include <optional>
#include <string_view>

namespace tdl {

// "9.0" -> 9, "12.0" -> 12, "16" -> 16: decimal digits, optionally followed by a point and more
// digits. Any other text has no major version.
std::optional<int> OfficeMajorVersion(std::u16string_view version);

}  // namespace tdl
