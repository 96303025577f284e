/*
 * Reads ADO recordsets the way the double's Excel does, using only late-bound IDispatch calls by
 * member name. LateCall resolves a name once, then invokes it and turns a failed call into an
 * AutomationError carrying the callee's description. ReadRecordset first collects the field names,
 * then walks the rows with EOF and MoveNext, taking each field's Value. QueryThroughAdo creates an
 * ADO connection and a recordset, opens both and reads through ReadRecordset. It closes the
 * connection whether or not the read succeeds.
 */
#include "tests/double/recordset_reader.h"

#include "tests/double/dispatch_arguments.h"
#include "tests/double/joined_text.h"

namespace tdl::office {
namespace {

// One late-bound call; a failure raises an automation error with the callee's message.
class LateCall {
 public:
  LateCall(IDispatch* object, const char16_t* name) : object_(object), name_(name) {
    LPOLESTR names[1] = {const_cast<LPOLESTR>(reinterpret_cast<LPCOLESTR>(name))};
    // The dispatch id is looked up once here; a null object or an unknown name raises at
    // construction, before any call.
    if (object == nullptr || FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id_))) {
      RaiseAutomationError(Join(u"The object has no member ", name, u"."));
    }
  }
  // The VARIANTs in args are not cleared here, so the caller keeps ownership of what they hold.
  OwnedVariant operator()(WORD flags, std::vector<VARIANT> args = {}) const {
    // rgvarg holds the arguments last first.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // A property put must pass DISPID_PROPERTYPUT as its single named argument; every other call
    // passes no named arguments.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &put : nullptr,
                      static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    OwnedVariant result;
    EXCEPINFO info{};
    // result.Out() clears the result first, so Invoke writes into an Empty VARIANT.
    const HRESULT hr = object_->Invoke(id_, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.Out(), &info, nullptr);
    if (FAILED(hr)) {
      // The deferred fill-in must run before the description is read, and the caller owns the
      // three BSTRs that Invoke put in EXCEPINFO, so they are freed here.
      if (info.pfnDeferredFillIn != nullptr) info.pfnDeferredFillIn(&info);
      std::u16string message = TextOf(info.bstrDescription);
      SysFreeString(info.bstrSource);
      SysFreeString(info.bstrDescription);
      SysFreeString(info.bstrHelpFile);
      // A callee that gave no description still yields a message naming the member.
      if (message.empty()) message = Join(u"The call of ", name_, u" failed.");
      throw AutomationError{message};
    }
    return result;
  }

 private:
  IDispatch* object_;
  const char16_t* name_;
  DISPID id_ = DISPID_UNKNOWN;
};

// The returned pointer borrows the reference held by value, so value must outlive its use.
IDispatch* ObjectIn(const OwnedVariant& value) {
  if (value.Type() != VT_DISPATCH || V_DISPATCH(&value.Get()) == nullptr) {
    RaiseAutomationError(u"The call did not give an object.");
  }
  return V_DISPATCH(&value.Get());
}

bool Truth(const OwnedVariant& value) {
  OwnedVariant flag;
  // A value that does not convert to a Boolean counts as false.
  if (FAILED(VariantChangeType(flag.Out(), const_cast<VARIANT*>(&value.Get()), 0, VT_BOOL))) return false;
  return V_BOOL(&flag.Get()) != VARIANT_FALSE;
}

long Number(const OwnedVariant& value) {
  OwnedVariant n;
  // A value that does not convert to a 4-byte integer counts as 0, so a bad Count reads no fields.
  if (FAILED(VariantChangeType(n.Out(), const_cast<VARIANT*>(&value.Get()), 0, VT_I4))) return 0;
  return V_I4(&n.Get());
}

VARIANT Long(long n) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = n;
  return v;
}

}  // namespace

RecordsetRows ReadRecordset(IDispatch* recordset, long max_rows, long max_columns) {
  RecordsetRows rows;
  // fields holds the reference that fields_object borrows, and it stays alive until the function
  // returns.
  const OwnedVariant fields = LateCall(recordset, u"Fields")(DISPATCH_PROPERTYGET);
  IDispatch* fields_object = ObjectIn(fields);
  long count = Number(LateCall(fields_object, u"Count")(DISPATCH_PROPERTYGET));
  // A positive max_columns caps the fields read: Count 5 with max_columns 3 reads fields 0 to 2,
  // while 0 or less reads them all.
  if (max_columns > 0 && count > max_columns) count = max_columns;
  const LateCall item(fields_object, u"Item");
  // field_objects keeps each Field alive, because the LateCalls in values hold only raw pointers
  // to them.
  std::vector<OwnedVariant> field_objects;
  std::vector<LateCall> values;
  for (long i = 0; i < count; ++i) {
    field_objects.push_back(item(DISPATCH_PROPERTYGET, {Long(i)}));
    IDispatch* field = ObjectIn(field_objects.back());
    const OwnedVariant name = LateCall(field, u"Name")(DISPATCH_PROPERTYGET);
    // A Name that is not text is recorded as empty text, so names stays aligned with the columns.
    rows.names.push_back(name.Type() == VT_BSTR ? TextOf(V_BSTR(&name.Get())) : u"");
    values.emplace_back(field, u"Value");
  }
  const LateCall eof(recordset, u"EOF");
  const LateCall move_next(recordset, u"MoveNext");
  // EOF is tested before each row. A positive max_rows limits the count, so max_rows 2 reads at
  // most two rows and leaves the recordset on the third.
  for (long r = 0; (max_rows <= 0 || r < max_rows) && !Truth(eof(DISPATCH_PROPERTYGET)); ++r) {
    // Cells are appended field by field, so cell r*count+c is field c of row r, which RowCount
    // relies on.
    for (const LateCall& value : values) rows.cells.push_back(value(DISPATCH_PROPERTYGET));
    move_next(DISPATCH_METHOD);
  }
  return rows;
}

RecordsetRows QueryThroughAdo(const std::u16string& connection_text, const std::u16string& statement) {
  CLSID clsid{};
  IDispatch* connection = nullptr;
  IDispatch* recordset = nullptr;
  if (FAILED(CLSIDFromProgID(L"ADODB.Connection", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&connection)))) {
    // A connection that cannot be created is reported with this fixed driver-manager message.
    RaiseAutomationError(u"[Microsoft][ODBC Driver Manager] Data source name not found and no default driver specified");
  }
  // The guard holds references to the two pointers, so it also frees recordset, which is assigned
  // after the guard is made; recordset is released before connection.
  struct Release {
    IDispatch*& a;
    IDispatch*& b;
    ~Release() {
      if (b != nullptr) b->Release();
      if (a != nullptr) a->Release();
    }
  } release{connection, recordset};
  // Adopt makes text own the BSTR that TextValue allocated, since LateCall does not take ownership
  // of its arguments.
  const OwnedVariant text = OwnedVariant::Adopt(TextValue(connection_text));
  LateCall(connection, u"Open")(DISPATCH_METHOD, {text.Get()});
  RecordsetRows rows;
  try {
    if (FAILED(CLSIDFromProgID(L"ADODB.Recordset", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&recordset)))) {
      RaiseAutomationError(u"ADODB.Recordset cannot be created.");
    }
    const OwnedVariant sql = OwnedVariant::Adopt(TextValue(statement));
    VARIANT active;
    VariantInit(&active);
    V_VT(&active) = VT_DISPATCH;
    // active borrows connection without AddRef and is never cleared, so the only reference stays
    // with the guard.
    V_DISPATCH(&active) = connection;
    LateCall(recordset, u"Open")(DISPATCH_METHOD, {sql.Get(), active, Long(3), Long(1), Long(1)});
    // rows is assigned only after a full read, and the recordset's Close runs only if that read
    // succeeded.
    rows = ReadRecordset(recordset);
    LateCall(recordset, u"Close")(DISPATCH_METHOD);
  } catch (...) {
    try {
      LateCall(connection, u"Close")(DISPATCH_METHOD);
    } catch (...) {
    }
    throw;
  }
  LateCall(connection, u"Close")(DISPATCH_METHOD);
  return rows;
}

}  // namespace tdl::office
