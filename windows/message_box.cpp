/*
 * Gathers one library box's arguments into a MsgBoxCall and hands it to ShowHookedMessageBox,
 * after stopping an idle workbook hook and making sure a caption list exists.
 */
#include "windows/message_box.h"

#include "windows/button_caption_list.h"
#include "windows/message_box_hook.h"

namespace tdl {

LONG ShowMsgBoxW(std::u16string_view prompt, UINT buttons, std::u16string_view title, LONG input_type,
                 COLORREF text_color, COLORREF back_color, HFONT font, const TMsgTimerStruct* countdown) {
  StopIdleMsgBoxHook();
  CurrentButtonCaptions().EnsureList();
  MsgBoxCall call;
  call.owner = GetActiveWindow();
  // A countdown's own owner, when set, takes precedence over the active window.
  if (countdown != nullptr && countdown->Owner != nullptr) call.owner = countdown->Owner;
  call.title = title;
  call.message = prompt;
  call.buttons = buttons;
  call.input_type = input_type;
  call.text_color = text_color;
  call.back_color = back_color;
  call.font = font;
  call.countdown = countdown;
  return ShowHookedMessageBox(call);
}

}  // namespace tdl
