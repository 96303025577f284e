// Substring operations on SQL text, shared by the clause splitter, the join
// rewriter, the function-call locator and the RECNO() rewriter.
//
// Positions are 1-based and 0 means "not found", the way the SQL text tools
// report them to their callers. Every operation clamps its positions to the
// text, so no position can read outside it. A NUL code unit is an ordinary
// character here.
//
// Letter case: searches that ignore case work on an upper-case copy made with
// AsciiUpper, which changes only the letters a-z. Keywords, pseudo-function
// names and the RECNO() marker are ASCII, so this finds all of them; and
// because every code unit maps to exactly one code unit, a position in the
// copy is the same position in the caller's text, from which every piece is
// cut. Non-ASCII letters (Vietnamese in Unicode, or TCVN3/VNI bytes held one
// per code unit) are left as they are: upper-casing them by locale could turn
// one legacy byte into another and would buy nothing for the ASCII keywords.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tdl::sqltext {

// Copy of `text` with a-z turned into A-Z; same length.
std::u16string AsciiUpper(std::u16string_view text);

// 1-based position of the first `needle` in `text` at or after `offset`
// (an offset below 1 counts as 1); 0 when absent or when `needle` is empty.
// Linear in the lengths of both, whatever the needle (a long needle, such as
// a whole clause, is searched with a prefix table).
std::size_t FindFrom(std::u16string_view needle, std::u16string_view text, std::size_t offset);

// The characters of `text` from position `first` up to, not including,
// position `end` (both 1-based, clamped to the text).
std::u16string_view Between(std::u16string_view text, std::size_t first, std::size_t end);

// `text` without the blanks and control characters (code units up to
// U+0020) at either end.
std::u16string_view Trim(std::u16string_view text);

// True when `needle` (non-empty) occurs in `text`, ignoring ASCII case.
bool ContainsIgnoreCase(std::u16string_view text, std::u16string_view needle);

// `text` with the first occurrence of `pattern`, or every occurrence from
// left to right without overlaps, replaced by `replacement`, ignoring ASCII
// case. An empty pattern replaces nothing.
std::u16string ReplaceFirstIgnoreCase(std::u16string_view text, std::u16string_view pattern,
                                      std::u16string_view replacement);
std::u16string ReplaceAllIgnoreCase(std::u16string_view text, std::u16string_view pattern,
                                    std::u16string_view replacement);

}  // namespace tdl::sqltext
