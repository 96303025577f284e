// The messages that the pseudo-function locator shows when a call in the SQL
// text is malformed, in TCVN3 as the library keeps its own Vietnamese texts.
#pragma once

#include "vietnamese/core/tcvn3_literal.h"

namespace tdl {

// A call without its matching ")"; captioned with the function name + "?".
inline constexpr auto kNoClosingParenText = Tcvn3Literal(u"Không có ngoặc đóng \")\" của hàm.");

// VTC / VALUESTOCOLUMNS without its third argument; captioned with the name.
inline constexpr auto kMissingCrossTabArgumentText =
    Tcvn3Literal(u"Thiếu tham số trong hàm ValuesToColumns (VTC).");

}  // namespace tdl
