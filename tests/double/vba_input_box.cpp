/*
 * Shows a modal dialog laid out like VBA's InputBox and returns what the user typed. VbaInputBox
 * builds the template and passes the prompt, title and default text through the init parameter;
 * the dialog procedure keeps that pointer in DWLP_USER so later messages can reach it. OK stores
 * the edit text, after a round trip through the system ANSI code page, as the answer, and Cancel
 * clears it. The answer is read once DialogBoxIndirectParamW returns, while texts still lives on
 * VbaInputBox's stack.
 */
#include "tests/double/vba_input_box.h"

#include <vector>

namespace tdl::office {
namespace {

// The answer is written only by OK or Cancel.
struct InputBoxTexts {
  std::u16string prompt;
  std::u16string title;
  std::u16string default_text;
  std::u16string answer;
};

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The text as VBA gets it back from its ANSI dialog: through the system code page.
std::u16string ThroughCodePage(const std::u16string& text) {
  // Empty text returns at once, since a zero-length conversion fails and returns 0.
  if (text.empty()) return text;
  // This first call only measures; characters the code page cannot hold are replaced, so some
  // letters come back changed.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, Wide(text), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
  std::vector<char> ansi(static_cast<std::size_t>(bytes));
  WideCharToMultiByte(CP_ACP, 0, Wide(text), static_cast<int>(text.size()), ansi.data(), bytes, nullptr, nullptr);
  // Converting the bytes back gives the UTF-16 text VBA would see.
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
  std::u16string back(static_cast<std::size_t>(units), u'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, reinterpret_cast<wchar_t*>(back.data()), units);
  return back;
}

INT_PTR CALLBACK InputBoxProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_INITDIALOG stores the pointer; afterwards only WM_COMMAND dereferences it.
  auto* texts = reinterpret_cast<InputBoxTexts*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      texts = reinterpret_cast<InputBoxTexts*>(lparam);
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      SetWindowTextW(dialog, Wide(texts->title));
      SetDlgItemTextW(dialog, kVbaInputBoxPrompt, Wide(texts->prompt));
      SetDlgItemTextW(dialog, kVbaInputBoxEdit, Wide(texts->default_text));
      // Selects the whole default text so typing replaces it.
      SendDlgItemMessageW(dialog, kVbaInputBoxEdit, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dialog, kVbaInputBoxEdit));
      // FALSE because focus was set explicitly; TRUE would let the dialog manager choose the
      // focus.
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        HWND edit = GetDlgItem(dialog, kVbaInputBoxEdit);
        // One extra unit leaves room for the terminator; the resize then trims to the count
        // GetWindowTextW copied.
        std::u16string typed(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
        typed.resize(static_cast<std::size_t>(
            GetWindowTextW(edit, reinterpret_cast<wchar_t*>(typed.data()), static_cast<int>(typed.size()))));
        texts->answer = ThroughCodePage(typed);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        texts->answer.clear();
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      // Help and any other command go unhandled, so the box stays open.
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

DialogTemplate VbaInputBoxTemplate() {
  // Sizes are in dialog units; the caption is set from the title at WM_INITDIALOG.
  DialogTemplate layout(u"", DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 246, 92);
  layout.Control(ControlClass::Static, u"", kVbaInputBoxPrompt, SS_LEFT | SS_NOPREFIX, 6, 6, 176, 56)
      .Control(ControlClass::Button, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 188, 6, 52, 14)
      .Control(ControlClass::Button, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 188, 24, 52, 14)
      .Control(ControlClass::Button, u"&Help", kVbaInputBoxHelp, BS_PUSHBUTTON | WS_TABSTOP, 188, 42, 52, 14)
      .Control(ControlClass::Edit, u"", kVbaInputBoxEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 70, 234, 13);
  return layout;
}

std::u16string VbaInputBox(std::u16string_view prompt, std::u16string_view title, std::u16string_view default_text) {
  // The static local loads the library once per process and never frees it, so the rich edit
  // classes stay available.
  static const HMODULE rich_edit = LoadLibraryW(L"riched20.dll");
  (void)rich_edit;
  InputBoxTexts texts{std::u16string(prompt), std::u16string(title), std::u16string(default_text), {}};
  const DialogTemplate layout = VbaInputBoxTemplate();
  // Blocks in a modal loop until OK or Cancel ends the dialog; the active window is the owner.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.Get(), GetActiveWindow(), InputBoxProcedure,
                          reinterpret_cast<LPARAM>(&texts));
  return texts.answer;
}

}  // namespace tdl::office
