/*
 * Drives ADO objects through IDispatch: creation, argument Variants, late-bound calls, reads
 * converted to a fixed type, and close helpers. Reads go through DispatchRead, calls through
 * DispatchInvoke; failures throw AutomationError or ComFailure. The close helpers are noexcept and
 * run each step under RunContained, so a failed step does not skip the next.
 */
#include "sql/ado.h"

#include <string>

#include "frame/boundary.h"
#include "frame/text.h"
#include "sql/worksheet_ranges.h"

namespace tdl {

ComPtr<IDispatch> CreateAdoObject(const CLSID& type) {
  ComPtr<IDispatch> object;
  const HRESULT hr = CoCreateInstance(type, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(object.Out()));
  // A success that still yields a null object throws, as E_NOINTERFACE.
  if (FAILED(hr) || object.Get() == nullptr) throw AutomationError{{FAILED(hr) ? hr : E_NOINTERFACE}, {}};
  return object;
}

VARIANT LongArg(LONG value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

VARIANT ObjectArg(IDispatch* object) { return BorrowedObject(object); }

// A VT_ERROR Variant holding DISP_E_PARAMNOTFOUND is the Automation marker for an omitted optional
// argument.
VARIANT MissingArg() {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_ERROR;
  V_ERROR(&v) = DISP_E_PARAMNOTFOUND;
  return v;
}

// The Variant shares text_'s string: it must not be cleared and is valid only while this BstrArg
// lives.
BstrArg::operator VARIANT() const {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = text_.Get();
  return v;
}

void AdoCall(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments) {
  // The method's result is received into ignored and released with it.
  ScopedVariant ignored;
  DispatchInvoke(object, member, DISPATCH_METHOD, arguments, ignored.Get());
}

namespace {

void Read(IDispatch* object, const char16_t* member, VARTYPE type, ScopedVariant& value) {
  DispatchRead(object, member, {}, value.Get());
  // Converts in place, source and destination the same Variant; a value that does not convert
  // throws ComFailure.
  ThrowIfFailed(VariantChangeType(value.Get(), value.Get(), 0, type));
}

}  // namespace

LONG AdoLong(IDispatch* object, const char16_t* member) {
  ScopedVariant value;
  Read(object, member, VT_I4, value);
  return V_I4(value.Get());
}

bool AdoBool(IDispatch* object, const char16_t* member) {
  ScopedVariant value;
  Read(object, member, VT_BOOL, value);
  // Any nonzero VARIANT_BOOL counts as true.
  return V_BOOL(value.Get()) != VARIANT_FALSE;
}

std::u16string AdoText(IDispatch* object, const char16_t* member) {
  ScopedVariant value;
  Read(object, member, VT_BSTR, value);
  // BstrView makes a null BSTR the empty text.
  return std::u16string(BstrView(V_BSTR(value.Get())));
}

ComPtr<IDispatch> AdoObject(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments) {
  ScopedVariant value;
  DispatchRead(object, member, arguments, value.Get());
  // Empty, a null object or any non-object result throws a type mismatch.
  if (value.Type() != VT_DISPATCH || V_DISPATCH(value.Get()) == nullptr) {
    throw AutomationError{{DISP_E_TYPEMISMATCH}, {}};
  }
  // Release hands the Variant's reference to the ComPtr, so value's destructor does not release
  // the object.
  VARIANT owned = value.Release();
  return ComPtr<IDispatch>::Adopt(V_DISPATCH(&owned));
}

void AdoPutObject(IDispatch* object, const char16_t* member, IDispatch* value) {
  DispatchInvoke(object, member, DISPATCH_PROPERTYPUTREF, {ObjectArg(value)}, nullptr);
}

LONG AdoState(IDispatch* object) {
  LONG state = 0;
  // A failed read leaves state at 0, so the close helpers skip Close.
  RunContained([&] { state = AdoLong(object, u"State"); });
  return state;
}

void FieldValue(IDispatch* recordset, const VARIANT& field, VARIANT* value) {
  const ComPtr<IDispatch> fields = AdoObject(recordset, u"Fields");
  // `field` is passed to Fields.Item as it stands, for example a name or an index.
  const ComPtr<IDispatch> item = AdoObject(fields.Get(), u"Item", {field});
  DispatchRead(item.Get(), u"Value", {}, value);
}

void CloseRecordset(IDispatch* recordset) noexcept {
  if (recordset == nullptr) return;
  // Close runs only when the recordset is open; ActiveConnection is cleared either way, each step
  // contained on its own.
  if (AdoState(recordset) != 0) RunContained([&] { AdoCall(recordset, u"Close"); });
  RunContained([&] { AdoPutObject(recordset, u"ActiveConnection", nullptr); });
}

void CloseConnection(IDispatch* connection) noexcept {
  if (connection == nullptr) return;
  if (AdoState(connection) != 0) RunContained([&] { AdoCall(connection, u"Close"); });
}

std::u16string ErrorText(const AutomationError& error) {
  // For example, code -2147467259 with message "x" gives "-2147467259: x".
  const std::string code = std::to_string(static_cast<long>(error.code));
  return std::u16string(code.begin(), code.end()) + u": " + error.message;
}

}  // namespace tdl
