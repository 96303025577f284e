// A failure of the provider behind a Connection or Recordset: the HRESULT, the source and the
// message that ADO hands on in the automation error's exception information.
#pragma once

#include <windows.h>

#include <string>

namespace tdl::ado {

struct ProviderError {
  HRESULT code;
  std::u16string source;
  std::u16string message;
};

// ADO's own errors (source "ADODB.Connection" / "ADODB.Recordset" is added by the object).
constexpr HRESULT kAdoObjectClosed = static_cast<HRESULT>(0x800A0E78);      // 3704
constexpr HRESULT kAdoObjectOpen = static_cast<HRESULT>(0x800A0E79);        // 3705
constexpr HRESULT kAdoProviderNotFound = static_cast<HRESULT>(0x800A0E7A);  // 3706
constexpr HRESULT kAdoNoCurrentRecord = static_cast<HRESULT>(0x800A0BCD);   // 3021
constexpr HRESULT kAdoBadArguments = static_cast<HRESULT>(0x800A0BB9);      // 3001
constexpr HRESULT kAdoItemNotFound = static_cast<HRESULT>(0x800A0CC1);      // 3265
// The providers' codes.
constexpr HRESULT kDbErrorsInCommand = static_cast<HRESULT>(0x80040E14);
constexpr HRESULT kDbNoTable = static_cast<HRESULT>(0x80040E37);
constexpr HRESULT kDbParamNotOptional = static_cast<HRESULT>(0x80040E10);
constexpr HRESULT kDbBadPassword = static_cast<HRESULT>(0x80040E4D);

}  // namespace tdl::ado
