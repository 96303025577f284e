// Connections and recordsets for VBA: the openers, the dispatchers, the shared connection and
// GetRS; the translation of the pseudo-functions (ConvertToSql, ConvertRangeFunc,
// GetRangeFromSql).
#include <utility>

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "sql/ado.h"
#include "sql/connections.h"
#include "sql/core/sql_pseudo_functions.h"
#include "sql/recordsets.h"
#include "sql/sql_message_box.h"
#include "sql/sql_translation.h"
#include "sql/string_array.h"

namespace tdl {
namespace {

// A Boolean argument in its 4-byte slot: true when its low byte is not 0 (VBA's True is -1).
bool Flag(LONG value) { return (value & 0xFF) != 0; }

// Object-result exports: the caller's object variable releases what it held and receives the
// connection, or nothing when `body` gave none or failed.
template <typename Body>
IDispatch** ObjectExport(IDispatch** result, Body&& body) noexcept {
  ComPtr<IDispatch> made;
  if (!RunContained([&] { made = body(); })) made.Reset();
  RunContained([&] {
    if (result == nullptr) return;
    IDispatch* old = std::exchange(*result, made.Detach());
    if (old != nullptr) old->Release();
  });
  return result;
}

// A Variant result holding the object (type code 9), or Empty.
VARIANT* ObjectVariantExport(VARIANT* result, ComPtr<IDispatch> (*open)(void*), void* context) noexcept {
  return VariantExport(
      result,
      [&](ResultSlot& slot) {
        VARIANT value;
        VariantInit(&value);
        ComPtr<IDispatch> object = open(context);
        if (object.Get() != nullptr) {
          V_VT(&value) = VT_DISPATCH;
          V_DISPATCH(&value) = object.Detach();
        }
        slot.Set(value);
      },
      [](ResultSlot& slot) {
        VARIANT empty;
        VariantInit(&empty);
        slot.Set(empty);
      });
}

// The IDispatch that a Variant argument holds (also by reference, or as IUnknown), or null.
ComPtr<IDispatch> ObjectOf(const VARIANT& value) {
  ComPtr<IDispatch> object;
  const VARIANT* v = &value;
  if (V_VT(v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(v) != nullptr) v = V_VARIANTREF(v);
  IUnknown* unknown = nullptr;
  if (V_VT(v) == VT_DISPATCH || V_VT(v) == VT_UNKNOWN) unknown = V_UNKNOWN(v);
  if (V_VT(v) == (VT_DISPATCH | VT_BYREF) || V_VT(v) == (VT_UNKNOWN | VT_BYREF)) {
    unknown = V_UNKNOWNREF(v) != nullptr ? *V_UNKNOWNREF(v) : nullptr;
  }
  if (unknown != nullptr) unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Out()));
  return object;
}

struct PathAndPassword {
  VARIANT* path;
  VARIANT* password;
  bool showMsg;
};

ComPtr<IDispatch> OpenGetConnDB(void* context) {
  auto& args = *static_cast<PathAndPassword*>(context);
  ArgCopy path(*args.path);
  ArgCopy password(*args.password);
  return GetConnDB(path.Text(), *password, args.showMsg);
}

ComPtr<IDispatch> OpenGetConnDB3(void* context) {
  auto& args = *static_cast<PathAndPassword*>(context);
  ArgCopy path(*args.path);
  return GetConnDB3(path.Text(), args.showMsg);
}

struct RecordsetRequest {
  VARIANT* sql;
  VARIANT* connection;
  LONG options, lockType, cursorType;
  bool showMsg;
};

ComPtr<IDispatch> OpenGetRS(void* context) {
  auto& args = *static_cast<RecordsetRequest*>(context);
  ArgCopy sql(*args.sql);
  ArgCopy connection(*args.connection);
  const ComPtr<IDispatch> object = ObjectOf(*connection);
  return GetRS(sql.Text(), object.Get(), args.options, args.lockType, args.cursorType, args.showMsg);
}

}  // namespace
}  // namespace tdl

using namespace tdl;

// Declare Function GetConnXLS Lib "Tandelo.ocx" (ByVal FileName As Variant, ByVal ShowMsg As Boolean) As Object
TDL_EXPORT(IDispatch**, GetConnXLS, (IDispatch * *result, VARIANT fileName, LONG showMsg)) {
  return ObjectExport(result, [&] {
    ArgCopy name(fileName);
    return tdl::GetConnXLS(name.Text(), Flag(showMsg));
  });
}

TDL_EXPORT(IDispatch**, GetConnMDB, (IDispatch * *result, VARIANT fileName, VARIANT password, LONG showMsg)) {
  return ObjectExport(result, [&] {
    ArgCopy name(fileName);
    ArgCopy pass(password);
    return tdl::GetConnMDB(name.Text(), *pass, Flag(showMsg));
  });
}

// Folder: UTF-16 text (ByVal StrPtr(folder)).
TDL_EXPORT(IDispatch**, GetConnDBF, (IDispatch * *result, const char16_t* folder, LONG showMsg)) {
  return ObjectExport(result, [&] {
    return tdl::GetConnDBF(folder == nullptr ? std::u16string_view() : std::u16string_view(folder), Flag(showMsg));
  });
}

TDL_EXPORT(IDispatch**, GetConnSQL, (IDispatch * *result, VARIANT server, VARIANT database, VARIANT userID,
                                     VARIANT password, LONG winNT, LONG showMsg)) {
  return ObjectExport(result, [&] {
    ArgCopy serverArg(server);
    ArgCopy databaseArg(database);
    ArgCopy userArg(userID);
    ArgCopy passwordArg(password);
    return tdl::GetConnSQL(serverArg.Text(), databaseArg.Text(), userArg.Text(), passwordArg.Text(), Flag(winNT),
                      Flag(showMsg));
  });
}

TDL_EXPORT(VARIANT*, GetConnDB, (VARIANT * result, VARIANT path, VARIANT password, LONG showMsg)) {
  PathAndPassword args{&path, &password, Flag(showMsg)};
  return ObjectVariantExport(result, &OpenGetConnDB, &args);
}

TDL_EXPORT(VARIANT*, GetConnDB3, (VARIANT * result, VARIANT path, LONG showMsg)) {
  PathAndPassword args{&path, nullptr, Flag(showMsg)};
  return ObjectVariantExport(result, &OpenGetConnDB3, &args);
}

// Connection: the caller's object variable, which receives the connection (or Nothing).
// Returns -1 when the connection is open, else 0.
TDL_EXPORT(LONG, GetConnDB2, (VARIANT path, IDispatch** connection, VARIANT password, LONG showMsg)) {
  return ScalarExport<LONG>(0, [&]() -> LONG {
    ArgCopy pathArg(path);
    ArgCopy passwordArg(password);
    ComPtr<IDispatch> opened = tdl::GetConnDB(pathArg.Text(), *passwordArg, Flag(showMsg));
    const bool open = opened.Get() != nullptr && AdoState(opened.Get()) == kAdStateOpen;
    if (connection != nullptr) {
      IDispatch* old = std::exchange(*connection, opened.Detach());
      if (old != nullptr) old->Release();
    }
    return open ? -1 : 0;
  });
}

// 1 when the shared connection is open on Path, else 0.
TDL_EXPORT(LONG, OpenDatabaseExport, (VARIANT path, VARIANT password)) {
  return ScalarExport<LONG>(0, [&]() -> LONG {
    ArgCopy pathArg(path);
    ArgCopy passwordArg(password);
    return OpenDatabase(pathArg.Text(), *passwordArg) ? 1 : 0;
  });
}

TDL_EXPORT(VARIANT*, GetRS, (VARIANT * result, VARIANT sql, VARIANT connection, LONG options, LONG lockType,
                             LONG cursorType, LONG showMsg)) {
  RecordsetRequest args{&sql, &connection, options, lockType, cursorType, Flag(showMsg)};
  return ObjectVariantExport(result, &OpenGetRS, &args);
}

// Connection: an object reference (ByVal Connection As Object).
TDL_EXPORT(VARIANT*, ConvertToSql, (VARIANT * result, VARIANT sql, IDispatch* connection)) {
  return TextExport(result, [&](ResultSlot& slot) {
    ArgCopy sqlArg(sql);
    slot.SetText(tdl::ConvertToSql(sqlArg.Text(), connection));
  });
}

TDL_EXPORT(VARIANT*, ConvertRangeFunc, (VARIANT * result, VARIANT target, VARIANT sql, LONG valueMode)) {
  return TextExport(result, [&](ResultSlot& slot) {
    ArgCopy targetArg(target);
    ArgCopy sqlArg(sql);
    const ComPtr<IDispatch> object = ObjectOf(*targetArg);
    VARIANT held;
    VariantInit(&held);
    if (object.Get() != nullptr) {
      V_VT(&held) = VT_DISPATCH;
      V_DISPATCH(&held) = object.Get();
    }
    slot.SetText(tdl::ConvertRangeFunc(held, sqlArg.Text(), Flag(valueMode)));
  });
}

// SQL: the caller's Variant, rewritten in place. Refs: a dynamic String array; Types: a dynamic
// Long array; both replaced. Returns the number of RANGE calls; 0 on failure with nothing changed.
TDL_EXPORT(LONG, GetRangeFromSql, (VARIANT * sql, SAFEARRAY** refs, SAFEARRAY** types, LONG formulaMode)) {
  return ScalarExport<LONG>(0, [&]() -> LONG {
    if (sql == nullptr) throw ComFailure{E_POINTER};
    RequireReplaceableArray(refs, VT_BSTR);
    RequireReplaceableArray(types, VT_I4);
    ArgCopy sqlArg(*sql);
    SqlMessageBox messages;
    const RangeParameters found = RewriteRangeParameters(sqlArg.Text(), Flag(formulaMode), messages);
    OwnedSafeArray refArray = MakeStringArray(found.Refs);
    OwnedSafeArray typeArray = MakeLongArray(found.Types);
    Bstr text(found.Sql);
    ReplaceArray(refs, std::move(refArray), VT_BSTR);
    ReplaceArray(types, std::move(typeArray), VT_I4);
    VariantClear(sql);
    V_VT(sql) = VT_BSTR;
    V_BSTR(sql) = text.Release();
    return static_cast<LONG>(found.Refs.size());
  });
}
