/*
 * Normalises command-bar menu paths: it drops "&", trims spaces and tabs around each "\"-separated
 * segment and closes the path with "\". It also splits a normal path back into its segments.
 */
#include "windows/core/menu_path.h"

namespace tdl {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Only spaces and tabs count as blanks; other whitespace is kept.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::u16string WithoutAmpersands(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c != u'&') out.push_back(c);
  }
  return out;
}

std::u16string NormalMenuPath(std::u16string_view path) {
  const std::u16string plain = WithoutAmpersands(path);
  std::u16string out;
  size_t start = 0;
  while (start <= plain.size()) {
    const size_t end = plain.find(u'\\', start);
    const size_t stop = end == std::u16string::npos ? plain.size() : end;
    out += Trimmed(std::u16string_view(plain).substr(start, stop - start));
    if (end == std::u16string::npos) break;
    out.push_back(u'\\');
    start = end + 1;
  }
  // This avoids doubling "\" when the last segment was already empty, so "File\" stays "File\" and
  // an empty path becomes "\".
  if (out.empty() || out.back() != u'\\') out.push_back(u'\\');
  return out;
}

std::vector<std::u16string> MenuPathSegments(std::u16string_view normal_path) {
  std::vector<std::u16string> segments;
  size_t start = 0;
  // stop + 1 skips each "\", so a trailing "\" ends the loop without an extra empty segment.
  // "File\Save\" gives two segments, and "\" gives one empty segment.
  while (start < normal_path.size()) {
    const size_t end = normal_path.find(u'\\', start);
    const size_t stop = end == std::u16string_view::npos ? normal_path.size() : end;
    segments.emplace_back(normal_path.substr(start, stop - start));
    start = stop + 1;
  }
  return segments;
}

}  // namespace tdl
