// ActiveX Data Objects reached the way any ADO version allows: the Connection and Recordset
// classes created by their class identifiers, every member called by name through IDispatch.
// Failures throw AutomationError (frame/dispatch_read.h) with the provider's code and message.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "frame/com_handles.h"
#include "frame/dispatch_read.h"

namespace tdl {

// ADODB.Connection and ADODB.Recordset.
inline constexpr CLSID kAdoConnectionClass = {0x00000514, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};
inline constexpr CLSID kAdoRecordsetClass = {0x00000535, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};

// ADO's constants used here.
inline constexpr LONG kAdStateOpen = 1;
inline constexpr LONG kAdOptionUnspecified = -1;
inline constexpr LONG kAdCmdUnknown = 8;
inline constexpr LONG kAdLockBatchOptimistic = 4;
inline constexpr LONG kAdOpenStatic = 3;
inline constexpr LONG kAdSearchForward = 1;

// A new in-process object of `type`; throws when it cannot be created.
ComPtr<IDispatch> CreateAdoObject(const CLSID& type);

// Argument values for the calls below (the Variants own nothing: texts are passed as BstrArg).
VARIANT LongArg(LONG value);
VARIANT ObjectArg(IDispatch* object);  // a null object is Nothing
VARIANT MissingArg();
class BstrArg {
 public:
  explicit BstrArg(std::u16string_view text) : text_(text) {}
  operator VARIANT() const;  // NOLINT: a text argument where a VARIANT is expected
 private:
  Bstr text_;
};

// Member calls by name.
void AdoCall(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments = {});
LONG AdoLong(IDispatch* object, const char16_t* member);
bool AdoBool(IDispatch* object, const char16_t* member);
std::u16string AdoText(IDispatch* object, const char16_t* member);
ComPtr<IDispatch> AdoObject(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments = {});
void AdoPutObject(IDispatch* object, const char16_t* member, IDispatch* value);  // Set object.member = value

// The State of a Connection or Recordset; 0 (closed) when it cannot be read.
LONG AdoState(IDispatch* object);

// The Value of the recordset's field `name` (or position, for a numeric Variant).
void FieldValue(IDispatch* recordset, const VARIANT& field, VARIANT* value);

// Closes a recordset when it is open and detaches it from its connection; never throws.
void CloseRecordset(IDispatch* recordset) noexcept;
// Closes a connection when it is open; never throws.
void CloseConnection(IDispatch* connection) noexcept;

// "code: message", the code as a signed decimal number, as the library shows a provider's error.
std::u16string ErrorText(const AutomationError& error);

}  // namespace tdl
