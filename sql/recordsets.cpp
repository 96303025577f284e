/*
 * GetRS opens a recordset on an ADO connection after ConvertToSql turns the library's
 * pseudo-functions into SQL. ShowSyntaxHelp builds the message for a statement that does not open.
 * A missing or closed connection is reported and gives no recordset. A failed Open is caught, and
 * its text, with the passwords masked, is handed to the help box.
 */
#include "sql/recordsets.h"

#include <optional>
#include <string>

#include "frame/boundary.h"
#include "sql/ado.h"
#include "sql/connection_messages.h"
#include "sql/core/connection_text_mask.h"
#include "sql/sql_translation.h"
#include "vietnamese/core/conversions.h"
#include "vietnamese/core/tcvn3_literal.h"
#include "windows/core/input_coding.h"
#include "windows/message_box.h"

namespace tdl {
namespace {

constexpr auto kNoConnection = Tcvn3Literal(u"Không kết nối được với CSDL. Lỗi Connection!");
constexpr auto kSyntaxTitle = Tcvn3Literal(u"GetRS: Lỗi cú pháp SQL");
constexpr auto kSyntaxAdvice = Tcvn3Literal(u"Bạn hãy xem lại cú pháp trong khai báo SQL.");
constexpr auto kSyntaxRule = Tcvn3Literal(u"Tham số SQL phải đảm bảo cấu trúc:");
constexpr auto kSyntaxOptional = Tcvn3Literal(u"Các từ khoá và biểu thức trong ngoặc vuông [ ] có thể bỏ qua.");

// The help starts with the provider's error when there is one, or else with the advice and the
// statement in quotes. A line of 54 underscores follows, then the expected SELECT form.
void ShowSyntaxHelp(std::u16string_view sql, const std::optional<std::u16string>& error) {
  std::u16string text;
  if (error) {
    text.append(u"OleException:\r\n").append(*error).append(u"\r\n");
  } else {
    text.append(Tcvn3ToUnicodeText(kSyntaxAdvice)).append(u"\r\n\"").append(sql).append(u"\"\r\n");
  }
  text.append(54, u'_').append(u"\r\n");
  text.append(Tcvn3ToUnicodeText(kSyntaxRule)).append(u"\r\r");
  text.append(
      u"SELECT select_list FROM table_source\r\n[WHERE search_condition]\r\n[GROUP BY group_by_expression]\r\n"
      u"[HAVING search_condition]\r\n[ORDER BY order_expression [ASC|DESC]]\r\r");
  text.append(Tcvn3ToUnicodeText(kSyntaxOptional));
  ShowMsgBoxW(text, MB_ICONERROR, Tcvn3ToUnicodeText(kSyntaxTitle), strUNICODE);
}

}  // namespace

ComPtr<IDispatch> GetRS(std::u16string_view sql, IDispatch* connection, LONG options, LONG lockType, LONG cursorType,
                        bool showMsg) {
  ComPtr<IDispatch> recordset;
  if (connection == nullptr) {
    ShowTcvn3ErrorMessage(kNoConnection, u"_GetRS");
    return recordset;
  }
  if (AdoState(connection) == 0) {
    std::u16string text;
    // An unreadable connection string leaves the text empty, and the message is shown anyway.
    RunContained([&] { text = AdoText(connection, u"ConnectionString"); });
    ShowErrorMessage(MaskConnectionPasswords(text), u"_GetRS");
    return recordset;
  }
  std::optional<std::u16string> error;
  // If creating the recordset or converting the statement fails, `error` stays unset, so the help
  // shows the statement instead.
  RunContained([&] {
    recordset = CreateAdoObject(kAdoRecordsetClass);
    const std::u16string statement = ConvertToSql(sql, connection);
    try {
      AdoCall(recordset.Get(), u"Open",
              {BstrArg(statement), ObjectArg(connection), LongArg(cursorType), LongArg(lockType), LongArg(options)});
    } catch (const AutomationError& failure) {
      error = MaskConnectionPasswords(ErrorText(failure));
    }
  });
  if (recordset.Get() != nullptr && AdoState(recordset.Get()) == kAdStateOpen) return recordset;
  // A recordset that exists but did not open is closed and dropped, so callers get none.
  if (recordset.Get() != nullptr) CloseRecordset(recordset.Get());
  recordset.Reset();
  // The help quotes `sql` as given, before ConvertToSql.
  if (showMsg) ShowSyntaxHelp(sql, error);
  return recordset;
}

}  // namespace tdl
