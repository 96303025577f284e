// The test tool that watches message boxes: what it records and how it answers.
#include <gtest/gtest.h>

#include "tests/host/message_box_observer.h"

namespace {

using namespace tdl::host;

// IDOK is the default answer. Answer(IDNO) answers only the next box: the first box gets IDNO and
// the second falls back to IDOK.
TEST(MessageBoxObserver, RecordsAndAnswersEachBox) {
  MessageBoxObserver boxes(IDOK);
  boxes.Answer(IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, L"Question?", L"Caption one", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, L"Không tìm thấy", L"Lỗi", MB_OK | MB_ICONINFORMATION), IDOK);
  ASSERT_EQ(boxes.Seen().size(), 2u);
  const ObservedBox& first = boxes.Seen()[0];
  EXPECT_EQ(first.caption, u"Caption one");
  EXPECT_EQ(first.text, u"Question?");
  EXPECT_EQ(first.icon, BoxIcon::Question);
  // Each button is recorded with its command id and its text, in order, including the ampersand.
  ASSERT_EQ(first.buttons.size(), 2u);
  EXPECT_EQ(first.buttons[0].id, IDYES);
  EXPECT_EQ(first.buttons[0].text, u"&Yes");
  EXPECT_EQ(first.buttons[1].id, IDNO);
  const ObservedBox& second = boxes.Seen()[1];
  EXPECT_EQ(second.caption, u"Lỗi");
  EXPECT_EQ(second.text, u"Không tìm thấy");
  EXPECT_EQ(second.icon, BoxIcon::Information);
  EXPECT_EQ(second.answered_with, IDOK);
}

// An observer that sees no box has recorded nothing.
TEST(MessageBoxObserver, NoBoxIsNothingSeen) {
  MessageBoxObserver boxes;
  EXPECT_TRUE(boxes.Seen().empty());
}

}  // namespace
