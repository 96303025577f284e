#include "windows/message_box.h"

#include <string>

#include "frame/text.h"
#include "windows/button_caption_list.h"
#include "windows/message_box_hook.h"

namespace tdl {
namespace {

// Whatever happens while the box is up: its countdown ends and the hook goes.
class HookForOneBox {
 public:
  explicit HookForOneBox(bool countdown) : countdown_(countdown) {}
  HookForOneBox(const HookForOneBox&) = delete;
  HookForOneBox& operator=(const HookForOneBox&) = delete;
  ~HookForOneBox() {
    if (countdown_) EndMsgBoxCountdown();
    StopMsgBoxHook();
  }

 private:
  bool countdown_;
};

}  // namespace

LONG ShowMsgBoxW(std::u16string_view prompt, UINT buttons, std::u16string_view title, LONG input_type,
                 COLORREF text_color, COLORREF back_color, HFONT font, const TMsgTimerStruct* countdown) {
  StopMsgBoxHook();
  CurrentButtonCaptions().EnsureList();
  SetMsgBoxInputCoding(input_type & 0xFF);
  const MsgBoxTexts texts = SetMsgBoxTexts(title, prompt);
  HWND owner = GetActiveWindow();
  if (countdown != nullptr) {
    SetMsgBoxCountdown(*countdown);
    if (countdown->Owner != nullptr) owner = countdown->Owner;
  }
  const HookForOneBox hook(countdown != nullptr);
  StartMsgBoxHook(input_type, false, text_color, back_color, font);
  return MessageBoxW(owner, AsWide(texts.message.c_str()), AsWide(texts.title.c_str()), buttons);
}

}  // namespace tdl
