// The texts of customised message and input boxes: the input coding that turns a caller's text
// into Unicode, and the "%d" that a countdown fills with the remaining ticks.
#pragma once

#include <string>
#include <string_view>

namespace tdl {

// StrInput of the type library.
enum StrInput : int { strVNI = 1, strUNICODE = 2, strTCVN3 = 3 };

// VNI and TCVN3 text to Unicode; Unicode and any other coding unchanged.
std::u16string ConvertInputText(std::u16string_view text, int input_coding);

// Whether a text holds the "%d" that the countdown fills in.
bool HasCountPlaceholder(std::u16string_view text);
// The text with each "%d" replaced by `count` in decimal and each "%%" by "%".
std::u16string FormatCount(std::u16string_view text, long count);

// The caption without its "&" accelerator marks ("&Retry" -> "Retry").
std::u16string WithoutAccelerators(std::u16string_view caption);

// What a box says, in TCVN3, when the countdown ends and the button to press is not there.
std::u16string MissingButtonMessage(int button_id);

}  // namespace tdl
