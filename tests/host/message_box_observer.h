// Watches the message boxes that code on this thread shows, for tests: records the caption, text,
// icon and buttons of each box and answers it with a chosen button as soon as it is up, so no test
// waits on a box. Install one for the time of a call:
//
//   MessageBoxObserver boxes(IDOK);
//   VbaCall("GetFuncFromStr")...;
//   ASSERT_EQ(boxes.Seen().size(), 1u);
//   EXPECT_EQ(boxes.Seen()[0].text, u"...");
//
// A box is a top-level dialog of class "#32770" created on this thread.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

namespace tdl::host {

enum class BoxIcon { None, Information, Warning, Error, Question, Other };

struct ObservedButton {
  int id;
  std::u16string text;
  bool enabled;
};

struct ObservedBox {
  HWND window;
  HWND owner;
  std::u16string caption;
  std::u16string text;  // the message text (control 65535)
  BoxIcon icon;
  std::vector<ObservedButton> buttons;  // in creation order
  int answered_with;
};

class MessageBoxObserver {
 public:
  // Every box is answered with `answer` unless Answer() queued another button for it.
  explicit MessageBoxObserver(int answer = IDOK);
  ~MessageBoxObserver();
  MessageBoxObserver(const MessageBoxObserver&) = delete;
  MessageBoxObserver& operator=(const MessageBoxObserver&) = delete;

  // The next boxes, in order, are answered with these buttons.
  void Answer(int button) { queued_.push_back(button); }
  const std::vector<ObservedBox>& Seen() const { return seen_; }
  // When false, boxes are recorded but left for the test to drive.
  void SetAutoAnswer(bool on) { auto_answer_ = on; }

 private:
  static LRESULT CALLBACK HookProc(int code, WPARAM wparam, LPARAM lparam);
  void Observe(HWND dialog);

  HHOOK hook_ = nullptr;
  int answer_;
  bool auto_answer_ = true;
  std::deque<int> queued_;
  std::vector<ObservedBox> seen_;
};

// Helpers shared by tests that drive dialogs.
std::u16string WindowText(HWND window);
std::u16string ClassName(HWND window);

}  // namespace tdl::host
