// The maker's credit texts that the task pane classes show. The client control's caption is also
// how the pane's window finder recognises the control's window, so both use kCreditCaption.
#pragma once

namespace tdl {

inline constexpr char16_t kMakerWebAddress[] = u"http://www.corvane.vn";
// The client control's form caption.
inline constexpr char16_t kCreditCaption[] = u"www.corvane.vn - Tandelo team, tandelo@corvane.vn";
// The client control's credit strip.
inline constexpr char16_t kCreditText[] = u"  (C) www.corvane.vn";
// The credit strip's hint.
inline constexpr char16_t kCreditHint[] = u"Tandelo.ocx - Task Pane - Tandelo team, tandelo@corvane.vn";
// The text of the ribbon button's message box.
inline constexpr char16_t kAddInCredit[] =
    u"Tandelo Task Pane\r\nwww.corvane.vn\r\nTác giả: Tandelo team, tandelo@corvane.vn";

}  // namespace tdl
