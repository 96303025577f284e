// The SQL text tools' messages on Windows: a standard message box owned by the active window,
// with the information icon and an OK button, shown at once on the caller's thread.
#pragma once

#include "sql/core/sql_message_sink.h"

namespace tdl {

class SqlMessageBox : public SqlMessageSink {
 public:
  // The TCVN3 text is converted to Unicode just before the box is shown.
  void Show(std::u16string_view caption, std::u16string_view tcvn3Text) override;
};

}  // namespace tdl
