// The about boxes and the companion product's version exports.
#include "windows/about_boxes.h"

#include <string>

#include "frame/boundary.h"
#include "frame/export.h"
#include "vietnamese/core/tcvn3_literal.h"
#include "windows/core/input_coding.h"
#include "windows/message_box.h"

namespace tdl {
namespace {

// GetZentraVer returns this, and ShowZentraAboutBox puts it inside the title's brackets.
constexpr std::u16string_view kZentraVersion = u"4.1.0";
constexpr std::u16string_view kZentraUpdate = u"17/09/08";

// The title and text are stored as TCVN3 units at compile time, so ShowMsgBoxW is given strTCVN3
// with them.
constexpr auto kAuthorTitle = Tcvn3Literal(u"Tác giả");
constexpr auto kAuthorText = Tcvn3Literal(
    u"Tác giả: Nhóm phát triển Tandelo\r\n"
    u"Điện thoại: (028) 3838 0000\r\n"
    u"E-mail: tandelo@corvane.vn");
// The title ends at the open bracket because the version and the closing bracket are added at run
// time.
constexpr auto kZentraTitle = Tcvn3Literal(u"Zentra - Tổng hợp và xử lý số liệu trong Excel [v");
constexpr auto kZentraText = Tcvn3Literal(
    u"Zentra giúp kết hợp và xử lý dữ liệu trong Excel cho công việc thống kê, kế toán và phân tích. "
    u"Mọi góp ý xin gửi về tác giả.\r\n"
    u"Tác giả: Nhóm phát triển Tandelo - Điện thoại: (028) 3838 0000 - E-mail: tandelo@corvane.vn");

}  // namespace

void ShowAuthorBox() { ShowMsgBoxW(kAuthorText.view(), MB_ICONINFORMATION, kAuthorTitle.view(), strTCVN3); }

void ShowZentraAboutBox() {
  std::u16string title(kZentraTitle.view());
  // Appending these Unicode units to TCVN3 units works only because they are ASCII digits and
  // dots, which are the same unit in both codings.
  title += kZentraVersion;
  title += u"]";
  ShowMsgBoxW(kZentraText.view(), MB_ICONINFORMATION, title, strTCVN3);
}

}  // namespace tdl

using namespace tdl;

TDL_EXPORT(void, ShowMe, ()) { ProcedureExport([] { ShowAuthorBox(); }); }

TDL_EXPORT(void, AboutZentra, ()) { ProcedureExport([] { ShowZentraAboutBox(); }); }

// The version goes to the caller's VARIANT as text through TextExport, with no coding change.
TDL_EXPORT(VARIANT*, GetZentraVer, (VARIANT * result)) {
  return TextExport(result, [](ResultSlot& slot) { slot.SetText(kZentraVersion); });
}

TDL_EXPORT(VARIANT*, GetZentraUpdate, (VARIANT * result)) {
  return TextExport(result, [](ResultSlot& slot) { slot.SetText(kZentraUpdate); });
}
