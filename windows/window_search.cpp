#include "windows/window_search.h"

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/text.h"

namespace tdl {

namespace {

constexpr int kNameBuffer = 256;  // 255 characters and the terminating NUL

bool ContainsPart(std::u16string_view text, std::u16string_view part) {
  return !part.empty() && text.find(part) != std::u16string_view::npos;
}

class TreeSearch {
 public:
  TreeSearch(std::u16string_view class_part, std::optional<std::u16string_view> caption_part)
      : class_part_(class_part), caption_part_(caption_part) {}

  // Searches `window`, its descendants and its following siblings with theirs.
  HWND From(HWND window) const {
    for (; window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
      if (Matches(window)) return window;
      if (HWND found = From(GetWindow(window, GW_CHILD))) return found;
    }
    return nullptr;
  }

 private:
  bool Matches(HWND window) const {
    if (!ContainsPart(WindowClassName(window), class_part_)) return false;
    return !caption_part_ || ContainsPart(WindowTitle(window), *caption_part_);
  }

  std::u16string_view class_part_;
  std::optional<std::u16string_view> caption_part_;
};

}  // namespace

std::u16string WindowClassName(HWND window) {
  wchar_t name[kNameBuffer] = {};
  const int length = GetClassNameW(window, name, kNameBuffer);
  return std::u16string(AsUtf16(name), static_cast<std::size_t>(length > 0 ? length : 0));
}

std::u16string WindowTitle(HWND window) {
  wchar_t title[kNameBuffer] = {};
  const int length = GetWindowTextW(window, title, kNameBuffer);
  return std::u16string(AsUtf16(title), static_cast<std::size_t>(length > 0 ? length : 0));
}

HWND FindWindowInTree(HWND start, std::u16string_view class_part, std::optional<std::u16string_view> caption_part) {
  if (start == nullptr) return nullptr;
  return TreeSearch(class_part, caption_part).From(start);
}

}  // namespace tdl

// Declare Function FindHwnd Lib "Tandelo.ocx" (ByVal Start As Long, ByVal ClassPart As Long,
//                                              ByVal CaptionPart As Long) As Long
// The texts are UTF-16 (StrPtr); a null caption part means any title.
TDL_EXPORT(HWND, FindHwnd, (HWND start, const wchar_t* class_part, const wchar_t* caption_part)) {
  return tdl::ScalarExport<HWND>(nullptr, [&]() -> HWND {
    if (start == nullptr || class_part == nullptr) return nullptr;
    std::optional<std::u16string_view> caption;
    if (caption_part != nullptr) caption = std::u16string_view(tdl::AsUtf16(caption_part));
    return tdl::FindWindowInTree(start, tdl::AsUtf16(class_part), caption);
  });
}
