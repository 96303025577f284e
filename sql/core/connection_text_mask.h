// Connection texts carry passwords ("Pwd=...", "PWD=...", "Jet OLEDB:Database Password=...").
// Before a connection text is shown to anyone, its passwords are masked.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// `text` with the value of every pair whose key (trimmed, any letter case) is "PWD" or ends with
// "PASSWORD" replaced by "***". Pairs are separated by ";"; a value that starts with "{", a
// double quote or a single quote runs to the matching closing character (a doubled one, "}}",
// stands for itself inside the value), so a ";" inside it does not end the pair. Everything else is kept as written.
std::u16string MaskConnectionPasswords(std::u16string_view text);

}  // namespace tdl
