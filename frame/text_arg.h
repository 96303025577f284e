// A by-value Variant argument read as text without a private copy, for exports that only read
// their text. A text Variant (also one that refers to a text) is read where it stands: the
// caller's BSTR is neither changed nor freed, and it outlives the export's call. Any other value
// is taken as text the way ArgCopy::Text takes it, on a private copy.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace tdl {

class TextArg {
 public:
  // Throws as ArgCopy::Text does for a value that has no text (Null, arrays, objects without a
  // usable default value).
  explicit TextArg(const VARIANT& caller);
  TextArg(const TextArg&) = delete;
  TextArg& operator=(const TextArg&) = delete;

  // Valid while this object and the caller's Variant live.
  std::u16string_view View() const { return view_; }

 private:
  std::u16string converted_;  // only for values that are not text
  std::u16string_view view_;
};

}  // namespace tdl
