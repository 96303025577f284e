// The boundary of the task pane exports: no failure leaves them. A failure ends the export with its
// neutral result and is reported to the user in the library's message box, with the failure's text.
#pragma once

#include <windows.h>

#include <string>

#include "frame/boundary.h"

namespace tdl {

// The text of the failure being handled (call only inside a catch handler): a ComError's message,
// the thread's error information or the error number of a ComFailure, a std::exception's text.
std::u16string CurrentFailureText();

// Shows `text` in the library's message box as a task pane failure.
void ReportTaskPaneFailure(const std::u16string& text);

// Runs `body` (returning T); on a failure or a processor fault returns `neutral` after reporting.
template <typename T, typename Body>
T ReportedExport(T neutral, Body&& body) noexcept {
  T value = neutral;
  std::u16string failure;
  bool failed = true;
  const bool completed = RunFaultGuarded([&] {
    try {
      value = body();
      failed = false;
    } catch (...) {
      failure = CurrentFailureText();
    }
  });
  if (!completed) failure = u"Access violation";
  if (completed && !failed) return value;
  RunContained([&] { ReportTaskPaneFailure(failure); });
  return neutral;
}

template <typename Body>
void ReportedProcedure(Body&& body) noexcept {
  ReportedExport<int>(0, [&] {
    body();
    return 0;
  });
}

}  // namespace tdl
