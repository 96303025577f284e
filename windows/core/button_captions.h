// The captions that customised message boxes put on their buttons: a list of texts, entry k
// (counted from 1) belonging to the button with ID k, and one saved copy of it. Captions are
// kept as given (TCVN3 or plain ASCII) and converted only when they are put on a button.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdl {

// The button IDs of a message box, as the countdown settings name them.
enum MsgButtonID : int {
  ID_OK = 1,
  ID_CANCEL = 2,
  ID_ABORT = 3,
  ID_RETRY = 4,
  ID_IGNORE = 5,
  ID_YES = 6,
  ID_NO = 7,
  ID_CLOSE = 8,
  ID_HELP = 9,
  ID_TRYAGAIN = 10,
  ID_CONTINUE = 11,
  YesToAll = 12,
  NoToAll = 13,
  ID_PROMPT = 65535,  // the message text of a Windows message box
};

inline constexpr int kDefaultCaptionCount = 13;

// The caption that Windows gives button `id` (1 to 13); empty for any other ID. The library finds
// a message box's buttons by these texts.
std::u16string_view EnglishButtonCaption(int id);
// The library's Vietnamese caption for button `id` (1 to 13), in TCVN3; empty for any other ID.
std::u16string_view VietnameseButtonCaption(int id);
// The TCVN3 caption that a box shows on Cancel when Cancel is its only relabelled button.
std::u16string_view CloseCaptionForLoneCancel();

using TButtonListName = std::vector<std::u16string>;

class ButtonCaptions {
 public:
  // The list, or none while it has not been created.
  const std::optional<TButtonListName>& List() const { return list_; }

  // Creates the list with the Vietnamese defaults when it is absent.
  void EnsureList();
  // Unless the list exists and `force` is false: the 13 English or Vietnamese defaults.
  void LoadDefaults(bool english, bool force);
  // Entry `index` (1 to the list's length) becomes `text`; other indexes are ignored.
  void SetCaption(long index, std::u16string text);
  // Entries 1 to 12 become the texts given; an empty text keeps the entry's earlier caption.
  void SetFirstTwelve(const std::array<std::u16string, 12>& texts);
  // The list becomes `texts`, an empty entry taking the Vietnamese default of its position.
  // Returns the index of the last entry (texts.size() - 1), -1 for no texts.
  long SetAll(std::vector<std::u16string> texts);
  // Entry `index`, or with `english` the English default of that ID; "Loi" when there is none.
  std::u16string Caption(long index, bool english) const;

  // Keeps a copy of the list (when it exists), replacing the earlier copy.
  void Save();
  // Puts the saved copy back (when there is one) and forgets it.
  void Restore();

 private:
  std::optional<TButtonListName> list_;
  std::optional<TButtonListName> saved_;
};

}  // namespace tdl
