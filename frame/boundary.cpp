/*
 * Fills a caller's result Variant and records the COM error information for the export boundary.
 */
#include "frame/boundary.h"

#include "frame/com_handles.h"

namespace tdl {

void ResultSlot::Set(VARIANT value) {
  // Clearing first frees what the caller's Variant held, such as a BSTR, before it is overwritten.
  VariantClear(target_);
  *target_ = value;
}

void ResultSlot::SetText(std::u16string_view text) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  // Release hands the BSTR to the Variant; the empty text stays a null pointer.
  V_BSTR(&v) = Bstr(text).Release();
  Set(v);
}

}  // namespace tdl

namespace tdl {

void ReportComError(const ErrorSource& where, std::u16string_view message) noexcept {
  if (message.empty()) {
    // An empty message clears any earlier error information of the thread.
    SetErrorInfo(0, nullptr);
    return;
  }
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create))) return;
  const std::u16string text(message);
  create->SetGUID(*where.iid);
  create->SetSource(const_cast<LPOLESTR>(reinterpret_cast<const wchar_t*>(where.source)));
  create->SetDescription(const_cast<LPOLESTR>(reinterpret_cast<const wchar_t*>(text.c_str())));
  IErrorInfo* info = nullptr;
  // SetErrorInfo keeps its own reference, so this one is released.
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    info->Release();
  }
  create->Release();
}

}  // namespace tdl
