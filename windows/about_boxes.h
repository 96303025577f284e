// The library's about boxes: the author's box (ShowMe, the controls' AboutBox) and the companion
// product's box (AboutZentra). Both are message boxes through ShowMsgBoxW with TCVN3 texts.
#pragma once

namespace tdl {

void ShowAuthorBox();
void ShowZentraAboutBox();

}  // namespace tdl
