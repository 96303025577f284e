// Dialog templates built in memory (the extended DLGTEMPLATEEX form), for dialogs that the tests
// lay out themselves: VBA's input box, a dialog with a Windows-style icon control.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tdl::office {

// The predefined control classes of a template, by atom.
enum class ControlClass : WORD { Button = 0x0080, Edit = 0x0081, Static = 0x0082 };

class DialogTemplate {
 public:
  // Dialog units; the font is "MS Shell Dlg" 8 pt.
  DialogTemplate(std::u16string_view title, DWORD style, short x, short y, short cx, short cy);

  DialogTemplate& Control(ControlClass control_class, std::u16string_view text, DWORD id, DWORD style, short x,
                          short y, short cx, short cy, DWORD ex_style = 0);

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD value) { words_.push_back(value); }
  void Dword(DWORD value);
  void Text(std::u16string_view text);
  void AlignToDword();

  std::vector<WORD> words_;
  std::size_t count_at_ = 0;  // where the number of controls is kept
};

}  // namespace tdl::office
