// The user's regional settings as the library reads them.
#pragma once

#include <string>

namespace tdl {

// The user's decimal separator (for example "." or ",").
std::u16string UserDecimalSeparator();

// The user's date separator (for example "/" or ".").
std::u16string UserDateSeparator();

}  // namespace tdl
