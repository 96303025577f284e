/*
 * Builds an extended dialog template in memory as a vector of 16-bit words. The constructor writes
 * the header, title and font, and each Control call aligns the buffer and appends one item while
 * raising the item count stored in the header. Get then hands the finished buffer to the dialog
 * functions as a DLGTEMPLATE pointer.
 */
#include "tests/double/dialog_template.h"

namespace tdl::office {

DialogTemplate::DialogTemplate(std::u16string_view title, DWORD style, short x, short y, short cx, short cy) {
  Word(1);       // dlgVer
  Word(0xFFFF);  // signature: the extended form
  Dword(0);      // helpID
  Dword(0);      // exStyle
  // DS_SETFONT is forced on so that the point size, weight and face name written after the title
  // are part of the header.
  Dword(style | DS_SETFONT);
  // Remembers the index of the item-count word so that Control can increment it in place.
  count_at_ = words_.size();
  Word(0);
  Word(static_cast<WORD>(x));
  Word(static_cast<WORD>(y));
  Word(static_cast<WORD>(cx));
  Word(static_cast<WORD>(cy));
  Word(0);  // no menu
  Word(0);  // the dialog class
  Text(title);
  Word(8);    // point size
  Word(400);  // weight
  Word(0);    // italic, character set
  Text(u"MS Shell Dlg");
}

DialogTemplate& DialogTemplate::Control(ControlClass control_class, std::u16string_view text, DWORD id, DWORD style,
                                        short x, short y, short cx, short cy, DWORD ex_style) {
  // Each item must begin on a 4-byte boundary, and an odd number of words means the buffer ends 2
  // bytes past one.
  AlignToDword();
  Dword(0);  // helpID
  Dword(ex_style);
  Dword(style | WS_CHILD | WS_VISIBLE);
  Word(static_cast<WORD>(x));
  Word(static_cast<WORD>(y));
  Word(static_cast<WORD>(cx));
  Word(static_cast<WORD>(cy));
  Dword(id);
  Word(0xFFFF);
  Word(static_cast<WORD>(control_class));
  Text(text);
  Word(0);  // no creation data
  ++words_[count_at_];
  return *this;
}

void DialogTemplate::Dword(DWORD value) {
  Word(LOWORD(value));
  Word(HIWORD(value));
}

void DialogTemplate::Text(std::u16string_view text) {
  for (char16_t unit : text) Word(unit);
  Word(0);
}

void DialogTemplate::AlignToDword() {
  if (words_.size() % 2 != 0) Word(0);
}

}  // namespace tdl::office
