/*
 * Implements the 1-based, clamped search and slicing helpers over UTF-16 SQL text. Every search
 * goes through FindLinear, which hands short needles to the standard find and builds a
 * Knuth-Morris-Pratt border table for long ones; FindFrom converts its 0-based result to the
 * 1-based form. Case-insensitive operations upper-case both sides with AsciiUpper first. Because
 * lengths stay equal, positions found in the copies cut the caller's original text.
 */
#include "sql/core/sql_text_ops.h"

#include <vector>

namespace tdl::sqltext {

namespace {

// Needles up to this length are searched directly: the scan for their first
// character is fast, and a mismatch costs at most this many comparisons.
constexpr std::size_t kShortNeedle = 32;

// Knuth-Morris-Pratt: the 0-based position of `needle` in `text` at or after
// `from`, in time linear in both; npos when absent.
std::size_t FindLinear(std::u16string_view needle, std::u16string_view text, std::size_t from) {
  // The standard find already gives npos when `from` is past the end, so no checks are needed
  // here.
  if (needle.size() <= kShortNeedle) return text.find(needle, from);
  if (from >= text.size() || text.size() - from < needle.size()) return std::u16string_view::npos;
  // border[i]: length of the longest proper border of needle[0..i].
  std::vector<std::size_t> border(needle.size(), 0);
  // The border table is built by the same fallback as the scan. For example, "ABAB" gives 0, 0, 1,
  // 2.
  for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
    while (k > 0 && needle[i] != needle[k]) k = border[k - 1];
    if (needle[i] == needle[k]) ++k;
    border[i] = k;
  }
  for (std::size_t i = from, k = 0; i < text.size(); ++i) {
    while (k > 0 && text[i] != needle[k]) k = border[k - 1];
    if (text[i] == needle[k]) ++k;
    // `k` has reached the needle's length at `i`, so the match began needle.size() - 1 units
    // earlier.
    if (k == needle.size()) return i + 1 - needle.size();
  }
  return std::u16string_view::npos;
}

constexpr char16_t AsciiUpperChar(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

std::u16string Replace(std::u16string_view text, std::u16string_view pattern,
                       std::u16string_view replacement, bool all) {
  std::u16string result;
  // An empty pattern would match at every position without advancing, so the text comes back
  // unchanged.
  if (pattern.empty()) return std::u16string(text);
  const std::u16string upperText = AsciiUpper(text);
  const std::u16string upperPattern = AsciiUpper(pattern);
  std::size_t from = 0;
  while (from <= upperText.size()) {
    const std::size_t hit = FindLinear(upperPattern, upperText, from);
    if (hit == std::u16string::npos) break;
    // Pieces are cut from the original `text`, so the case and non-ASCII units outside the matches
    // are kept as they were.
    result.append(text.substr(from, hit - from));
    result.append(replacement);
    from = hit + pattern.size();
    if (!all) break;
  }
  if (from < text.size()) result.append(text.substr(from));
  return result;
}

}  // namespace

std::u16string AsciiUpper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) c = AsciiUpperChar(c);
  return upper;
}

std::size_t FindFrom(std::u16string_view needle, std::u16string_view text, std::size_t offset) {
  if (needle.empty()) return 0;
  // Offsets 0 and 1 both start the search at the first character.
  const std::size_t from = offset < 1 ? 0 : offset - 1;
  if (from >= text.size()) return 0;
  const std::size_t hit = FindLinear(needle, text, from);
  return hit == std::u16string_view::npos ? 0 : hit + 1;
}

std::u16string_view Between(std::u16string_view text, std::size_t first, std::size_t end) {
  const std::size_t from = first < 1 ? 0 : first - 1;
  // Both ends are made 0-based; for example, Between("ABCDE", 2, 4) gives "BC".
  const std::size_t to = end < 1 ? 0 : end - 1;
  if (from >= text.size() || to <= from) return {};
  return text.substr(from, to - from);
}

std::u16string_view Trim(std::u16string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] <= u' ') ++first;
  while (last > first && text[last - 1] <= u' ') --last;
  return text.substr(first, last - first);
}

bool ContainsIgnoreCase(std::u16string_view text, std::u16string_view needle) {
  return FindFrom(AsciiUpper(needle), AsciiUpper(text), 1) != 0;
}

std::u16string ReplaceFirstIgnoreCase(std::u16string_view text, std::u16string_view pattern,
                                      std::u16string_view replacement) {
  return Replace(text, pattern, replacement, false);
}

std::u16string ReplaceAllIgnoreCase(std::u16string_view text, std::u16string_view pattern,
                                    std::u16string_view replacement) {
  return Replace(text, pattern, replacement, true);
}

}  // namespace tdl::sqltext
