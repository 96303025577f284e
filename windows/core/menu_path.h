// Menu paths of the command-bar menus: captions separated by "\", the first naming a command bar,
// each further one a control inside the previous one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdl {

// The path without "&", each segment trimmed of surrounding blanks, ending in "\".
std::u16string NormalMenuPath(std::u16string_view path);

// The segments of a normal path, in order; an empty path has none.
std::vector<std::u16string> MenuPathSegments(std::u16string_view normal_path);

// Every "&" removed.
std::u16string WithoutAmpersands(std::u16string_view text);

}  // namespace tdl
