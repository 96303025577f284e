/*
 * Holds the fixed English and TCVN3 Vietnamese default caption tables, each indexed by button ID
 * minus one, and the ButtonCaptions methods that build, edit, read, save and restore the list. The
 * list starts absent. EnsureList, LoadDefaults and SetAll create it, SetCaption and SetFirstTwelve
 * edit it, and Caption reads it, falling back on "Loi". Save copies the list into saved_, and
 * Restore moves that copy back and clears it.
 */
#include "windows/core/button_captions.h"

#include <utility>

#include "vietnamese/core/tcvn3_literal.h"

namespace tdl {
namespace {

// Entry k-1 is the caption Windows gives button ID k, so the order must follow MsgButtonID.
constexpr std::u16string_view kEnglish[kDefaultCaptionCount] = {
    u"OK",     u"Cancel", u"&Abort",     u"&Retry",    u"&Ignore",  u"&Yes",   u"&No",
    u"Close",  u"Help",   u"&Try Again", u"&Continue", u"YesToAll", u"NoToAll"};

constexpr auto kOk = Tcvn3Literal(u"&Chấp nhận");
constexpr auto kCancel = Tcvn3Literal(u"&Hủy bỏ");
constexpr auto kAbort = Tcvn3Literal(u"Bỏ &dở");
constexpr auto kRetry = Tcvn3Literal(u"&Làm lại");
constexpr auto kIgnore = Tcvn3Literal(u"&Bỏ qua");
constexpr auto kYes = Tcvn3Literal(u"Đồ&ng ý");
constexpr auto kNo = Tcvn3Literal(u"&Không");
constexpr auto kClose = Tcvn3Literal(u"Đóng");
constexpr auto kHelp = Tcvn3Literal(u"Trợ giú&p");
constexpr auto kTryAgain = Tcvn3Literal(u"&Thử lại");
constexpr auto kContinue = Tcvn3Literal(u"&Tiếp tục");
constexpr auto kYesToAll = Tcvn3Literal(u"Đồng ý tất");
constexpr auto kNoToAll = Tcvn3Literal(u"Bỏ tất cả");
// Not part of either table; it is only reached through CloseCaptionForLoneCancel.
constexpr auto kLoneCancel = Tcvn3Literal(u"Đó&ng");

// Same order as kEnglish, so position i of both tables belongs to the same button.
constexpr std::u16string_view kVietnamese[kDefaultCaptionCount] = {
    kOk, kCancel, kAbort, kRetry, kIgnore, kYes, kNo, kClose, kHelp, kTryAgain, kContinue, kYesToAll, kNoToAll};

constexpr std::u16string_view kNoCaption = u"Loi";

bool IsDefaultId(long id) { return id >= 1 && id <= kDefaultCaptionCount; }

// A fresh 13-entry list copied from the table, so later edits never touch the constants.
TButtonListName Defaults(const std::u16string_view (&table)[kDefaultCaptionCount]) {
  return TButtonListName(std::begin(table), std::end(table));
}

}  // namespace

std::u16string_view EnglishButtonCaption(int id) { return IsDefaultId(id) ? kEnglish[id - 1] : std::u16string_view{}; }

std::u16string_view VietnameseButtonCaption(int id) {
  return IsDefaultId(id) ? kVietnamese[id - 1] : std::u16string_view{};
}

std::u16string_view CloseCaptionForLoneCancel() { return kLoneCancel; }

void ButtonCaptions::EnsureList() {
  if (!list_) list_ = Defaults(kVietnamese);
}

void ButtonCaptions::LoadDefaults(bool english, bool force) {
  if (list_ && !force) return;
  list_ = Defaults(english ? kEnglish : kVietnamese);
}

void ButtonCaptions::SetCaption(long index, std::u16string text) {
  EnsureList();
  // An index past the current length is ignored rather than growing the list.
  if (index >= 1 && static_cast<unsigned long>(index) <= list_->size()) (*list_)[index - 1] = std::move(text);
}

void ButtonCaptions::SetFirstTwelve(const std::array<std::u16string, 12>& texts) {
  EnsureList();
  // The list is copied before resizing, so an empty text can fall back on the earlier caption. A
  // list shorter than 12 grows, and a new position given an empty text stays empty.
  const TButtonListName before = *list_;
  if (list_->size() < texts.size()) list_->resize(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    (*list_)[i] = texts[i].empty() && i < before.size() ? before[i] : texts[i];
  }
}

long ButtonCaptions::SetAll(std::vector<std::u16string> texts) {
  // Only positions 0 to 12 have a default, so empty texts beyond them stay empty. For example,
  // {"", "X"} becomes {Chấp nhận, "X"} and the call returns 1.
  for (std::size_t i = 0; i < texts.size() && i < kDefaultCaptionCount; ++i) {
    if (texts[i].empty()) texts[i] = kVietnamese[i];
  }
  // An empty vector gives -1, and list_ then holds an empty list rather than none.
  const long last = static_cast<long>(texts.size()) - 1;
  list_ = std::move(texts);
  return last;
}

std::u16string ButtonCaptions::Caption(long index, bool english) const {
  if (!list_ || index < 1 || static_cast<unsigned long>(index) > list_->size()) return std::u16string(kNoCaption);
  // With english, an index past 13 that is still inside the list gives "Loi". For example, entry
  // 14 of a 15-entry list gives "Loi".
  if (english) return std::u16string(IsDefaultId(index) ? kEnglish[index - 1] : kNoCaption);
  return (*list_)[index - 1];
}

void ButtonCaptions::Save() {
  // When the list is absent, any earlier copy is left as it was.
  if (list_) saved_ = list_;
}

void ButtonCaptions::Restore() {
  if (!saved_) return;
  // A moved-from optional stays engaged, so the reset is what makes saved_ absent.
  list_ = std::move(saved_);
  saved_.reset();
}

}  // namespace tdl
