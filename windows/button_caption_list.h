// The process-wide button captions of the customised message boxes (absent until first needed)
// and their one saved copy.
#pragma once

#include "windows/core/button_captions.h"

namespace tdl {

ButtonCaptions& CurrentButtonCaptions();

}  // namespace tdl
