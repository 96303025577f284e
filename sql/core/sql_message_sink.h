// Where the SQL text tools show a message at the point of failure.
//
// The Windows layer implements it with a message box (information icon, OK
// button, owned by the active window) after converting the TCVN3 text to
// Unicode; tests record the calls.
#pragma once

#include <string_view>

namespace tdl {

class SqlMessageSink {
 public:
  virtual ~SqlMessageSink() = default;
  // `tcvn3Text` is one of the library's own Vietnamese texts, held in TCVN3
  // (one code unit per byte). `caption` is shown as it stands.
  virtual void Show(std::u16string_view caption, std::u16string_view tcvn3Text) = 0;
};

}  // namespace tdl
