/*
 * Gives every caller the same ButtonCaptions object, made on first call.
 */
#include "windows/button_caption_list.h"

namespace tdl {

ButtonCaptions& CurrentButtonCaptions() {
  static ButtonCaptions captions;
  return captions;
}

}  // namespace tdl
