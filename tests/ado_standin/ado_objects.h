// ADO's Connection and Recordset as the stand-in gives them: automation objects reached by name
// through IDispatch (GetIDsOfNames, Invoke) with ADO's member names and DISPIDs, backed by SQLite.
// Failures are automation errors (DISP_E_EXCEPTION) whose exception information holds the
// HRESULT in `scode`, the provider (or "ADODB.Connection" / "ADODB.Recordset") as the source and
// the provider's message, as ADO raises them.
//
// Connection: Open (ConnectionString, UserID, Password, Options), Close, Execute (CommandText,
//   RecordsAffected, Options), State, ConnectionString (the default member), Provider, Version,
//   CursorLocation, DefaultDatabase.
// Recordset: Open (Source, ActiveConnection as a Connection or a connection text, CursorType,
//   LockType, Options), Close, State, BOF, EOF, MoveFirst, MoveNext, MovePrevious, MoveLast,
//   RecordCount (-1 for a forward-only cursor, as ADO gives it), AbsolutePosition, Find (Criteria,
//   SkipRecords, SearchDirection, Start: one "Field op value" criterion, from the current row),
//   Fields (the default member), ActiveConnection (get, put, putref; Nothing detaches), Source,
//   CursorType, LockType. The rows are read into memory when the recordset opens (a static
//   cursor). Closing a Connection closes the open recordsets that are bound to it, as ADO does; a
//   recordset detached first (ActiveConnection = Nothing) keeps its rows.
// Fields: Count, Item (position from 0 or name, the default member). Field: Value (the default
//   member, of the current row), Name, Type (ADO's DataTypeEnum), DefinedSize, ActualSize.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/ado_standin/data_source.h"
#include "tests/ado_standin/provider_error.h"
#include "tests/double/dispatch_object.h"

namespace tdl::ado {

using office::Arguments;
using office::Member;
using office::Shared;

// What tests count: connections opened since the last reset, connections open now.
long ConnectionsOpened();
long ConnectionsOpenNow();
void ResetConnectionsOpened();

class Recordset;

class Connection : public office::Dispatchable<Connection> {
 public:
  Connection() = default;
  ~Connection() override;
  static const std::vector<Member<Connection>>& Members();
  std::u16string_view TypeName() const override { return u"Connection"; }

  bool IsOpen() const { return source_.database != nullptr; }
  const OpenedSource& Source() const { return source_; }
  // Opens `text`; throws the automation error of a failed open.
  void OpenText(const std::u16string& text, const std::u16string& user, const std::u16string& password);
  [[noreturn]] void Raise(const ProviderError& error);
  // The open recordsets bound to this connection, which its Close closes.
  void Bind(Recordset* recordset);
  void Unbind(Recordset* recordset);

 protected:
  std::u16string ExceptionSource() const override { return error_source_; }

 private:
  VARIANT Open(const Arguments& args);
  VARIANT Close(const Arguments&);
  VARIANT Execute(const Arguments& args);
  VARIANT GetState(const Arguments&);
  VARIANT GetConnectionString(const Arguments&);
  void PutConnectionString(const Arguments& args, const VARIANT& value);
  VARIANT GetProvider(const Arguments&);
  VARIANT GetVersion(const Arguments&);
  VARIANT GetCursorLocation(const Arguments&);
  void PutCursorLocation(const Arguments& args, const VARIANT& value);
  VARIANT GetDefaultDatabase(const Arguments&);

  std::u16string connection_string_;
  std::u16string error_source_ = u"ADODB.Connection";
  long cursor_location_ = 2;
  OpenedSource source_;
  std::vector<Recordset*> bound_;
};

class Recordset : public office::Dispatchable<Recordset> {
 public:
  Recordset() = default;
  ~Recordset() override;
  static const std::vector<Member<Recordset>>& Members();
  std::u16string_view TypeName() const override { return u"Recordset"; }

  // Runs `statement` on `connection` and keeps the rows.
  void OpenOn(const Shared<Connection>& connection, const std::u16string& statement, long cursor_type, long lock_type,
              long options);
  bool IsOpen() const { return rows_ != nullptr; }
  const ResultTable& Rows() const;
  // The current row; raises ADO's no-current-record error at BOF or EOF.
  size_t CurrentRow();
  [[noreturn]] void Raise(const ProviderError& error);
  void RequireOpen();
  // Its connection closed: the recordset closes too.
  void ConnectionClosed();

 protected:
  std::u16string ExceptionSource() const override { return error_source_; }

 private:
  VARIANT Open(const Arguments& args);
  VARIANT Close(const Arguments&);
  VARIANT GetState(const Arguments&);
  VARIANT GetBof(const Arguments&);
  VARIANT GetEof(const Arguments&);
  VARIANT MoveFirst(const Arguments&);
  VARIANT MoveNext(const Arguments&);
  VARIANT MovePrevious(const Arguments&);
  VARIANT MoveLast(const Arguments&);
  VARIANT GetRecordCount(const Arguments&);
  VARIANT GetAbsolutePosition(const Arguments&);
  VARIANT Find(const Arguments& args);
  VARIANT GetFields(const Arguments& args);
  VARIANT GetActiveConnection(const Arguments&);
  void PutActiveConnection(const Arguments& args, const VARIANT& value);
  VARIANT GetSource(const Arguments&);
  void PutSource(const Arguments& args, const VARIANT& value);
  VARIANT GetCursorType(const Arguments&);
  void PutCursorType(const Arguments& args, const VARIANT& value);
  VARIANT GetLockType(const Arguments&);
  void PutLockType(const Arguments& args, const VARIANT& value);

  long Count() const { return static_cast<long>(Rows().RowCount()); }
  void SetConnection(Shared<Connection> connection);

  std::shared_ptr<const ResultTable> rows_;
  long position_ = 0;  // -1 before the first row (BOF), Count() after the last (EOF)
  Shared<Connection> connection_;
  std::u16string source_;
  std::u16string error_source_ = u"ADODB.Recordset";
  long cursor_type_ = 0;
  long lock_type_ = 1;
};

class Fields : public office::Dispatchable<Fields> {
 public:
  explicit Fields(Shared<Recordset> recordset) : recordset_(std::move(recordset)) {}
  static const std::vector<Member<Fields>>& Members();
  std::u16string_view TypeName() const override { return u"Fields"; }

 protected:
  std::u16string ExceptionSource() const override { return u"ADODB.Fields"; }

 private:
  VARIANT GetCount(const Arguments&);
  VARIANT GetItem(const Arguments& args);
  Shared<Recordset> recordset_;
};

class Field : public office::Dispatchable<Field> {
 public:
  Field(Shared<Recordset> recordset, size_t column) : recordset_(std::move(recordset)), column_(column) {}
  static const std::vector<Member<Field>>& Members();
  std::u16string_view TypeName() const override { return u"Field"; }

 protected:
  std::u16string ExceptionSource() const override { return u"ADODB.Field"; }

 private:
  VARIANT GetValue(const Arguments&);
  VARIANT GetName(const Arguments&);
  VARIANT GetType(const Arguments&);
  VARIANT GetDefinedSize(const Arguments&);
  VARIANT GetActualSize(const Arguments&);
  Shared<Recordset> recordset_;
  size_t column_;
};

}  // namespace tdl::ado
