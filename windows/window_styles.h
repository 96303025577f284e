// Window styles switched on and off, as the shaping exports do it.
#pragma once

#include <windows.h>

namespace tdl {

// Adds `style` to the window's style word (when the low byte of `add` is 1) or removes it (any
// other value); the extended style word for the values that are extended styles. Returns the
// word's previous value. No frame refresh is forced.
LONG ChangeWindowStyle(HWND window, LONG style, LONG add);

// Adds (caption_wanted non-zero) or removes the caption and frame styles; returns the result of
// the last style change.
LONG SetWindowCaptionStyles(HWND window, LONG caption_wanted);

}  // namespace tdl
