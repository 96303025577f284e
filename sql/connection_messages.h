// The messages of the connection openers, the profile lookup and GetRS. The library keeps its
// Vietnamese texts in TCVN3; they are turned into Unicode before a caller's name or path is
// joined in, so that names outside TCVN3 are shown as they are.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// `tcvn3Lead` + '"' + `name` + '"' + "." in Unicode.
std::u16string QuotedNameMessage(std::u16string_view tcvn3Lead, std::u16string_view name);

// A box of the library (MsgBoxW) with the error icon, the text in Unicode.
void ShowErrorMessage(std::u16string_view text, std::u16string_view title);
// The same with a TCVN3 text.
void ShowTcvn3ErrorMessage(std::u16string_view tcvn3Text, std::u16string_view title);

// The plain Windows box without owner that the openers show when a provider refuses a
// connection: "Loi ket noi CSDL", empty title, error icon.
void ShowConnectionRefused();

}  // namespace tdl
