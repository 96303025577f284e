/*
 * Turns the exception being handled into text and shows it in the library's message box.
 * CurrentFailureText rethrows the current exception to learn its kind, so it works only inside a
 * catch handler. A ComError or ComFailure with no text falls back to its error number.
 */
#include "taskpanes/export_failures.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "windows/core/input_coding.h"
#include "windows/message_box.h"

namespace tdl {

namespace {

std::u16string ErrorInfoText() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return {};
  BSTR description = nullptr;
  info->GetDescription(&description);
  std::u16string text = description != nullptr ? reinterpret_cast<const char16_t*>(description) : u"";
  SysFreeString(description);
  info->Release();
  return text;
}

std::u16string ErrorNumberText(HRESULT code) {
  char digits[16];
  // %08lX gives eight zero-padded upper-case hex digits; for example, E_FAIL becomes 80004005.
  std::snprintf(digits, sizeof digits, "%08lX", static_cast<unsigned long>(code));
  std::u16string text = u"Error number 0x";
  for (const char* c = digits; *c != '\0'; ++c) text.push_back(static_cast<char16_t>(*c));
  return text;
}

}  // namespace

std::u16string CurrentFailureText() {
  try {
    throw;
  } catch (const ComError& e) {
    return e.Message().empty() ? ErrorNumberText(e.Code()) : e.Message();
  } catch (const ComFailure& e) {
    std::u16string text = ErrorInfoText();
    return text.empty() ? ErrorNumberText(e.code) : text;
  } catch (const std::bad_alloc&) {
    return u"Out of memory";
  } catch (const std::exception& e) {
    std::u16string text;
    // Each byte of what() becomes one UTF-16 unit, read as unsigned so that bytes above 127 map to
    // U+0080 through U+00FF instead of negative values.
    for (const char* c = e.what(); *c != '\0'; ++c) text.push_back(static_cast<unsigned char>(*c));
    return text;
  } catch (...) {
    return u"Unknown failure";
  }
}

void ReportTaskPaneFailure(const std::u16string& text) { ShowMsgBoxW(text, MB_OK | MB_ICONERROR, u"Tandelo", strUNICODE); }

}  // namespace tdl
